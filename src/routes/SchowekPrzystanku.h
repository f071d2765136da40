#pragma once

#include "lists/DaneWyjazdu.h"

#include <QObject>
#include <array>

class QToolButton;

namespace mainwindow
{
class OknoGlowne;
}

// The copy buttons at the left of the four stop lists' bars (Picture8 to Picture11): the selected
// stop of a list put on the clipboard as a plain-text block of the client, both sides' phones and
// addresses, the parcel recipient and the cost.
namespace routes
{

// The stop clipboard text: seven lines, the first six ended by CR LF, the last (the cost) without
// a line end. An empty field (a missing client or country too) leaves its part empty and the
// blanks around it in place, so the text always keeps its seven lines. Amounts are written in the
// locale's shortest form ("35,5").
QString tekstPrzystanku(const lists::WyjazdDoSchowka &w);

// The booking of a stop as its clipboard text reads it: its day row, its client from the main
// database and its country names. *jest is false when the day file holds no such booking.
lists::BladBazy wczytajPrzystanek(int id, lists::WyjazdDoSchowka &w, bool *jest);

class SchowekPrzystanku : public QObject
{
    Q_OBJECT
public:
    explicit SchowekPrzystanku(mainwindow::OknoGlowne &okno);
    static SchowekPrzystanku *z(mainwindow::OknoGlowne &okno);

    // The copy button of a stage's list (Picture8, 9, 10, 11 for stages 1 to 4).
    QToolButton *przycisk(int etap) const;

    // Copies the selected stop of the stage's list. A list without a selected stop leaves the
    // clipboard as it is and says nothing.
    void Kopiuj(int etap);

private:
    mainwindow::OknoGlowne &m_okno;
    std::array<QToolButton *, 5> m_przyciski{}; // index 1 to 4
};

} // namespace routes
