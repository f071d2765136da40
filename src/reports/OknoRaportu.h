#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
}

// What the report windows, the payments register and the courier search share: a fixed tool
// window over the main window, placed by the main window's rule, its controls placed in twips,
// the calendar and copy icons, the frames around the grids, and the double-click that finds a
// client and his booking in the main window.
namespace reports
{

class OknoRaportu : public QDialog
{
    Q_OBJECT
public:
    // The main window whose first tab the double-click acts on (may be null).
    mainwindow::OknoGlowne *oknoGlowne() const;

protected:
    // Client area in twips.
    OknoRaportu(mainwindow::OknoGlowne *okno, const QString &name, const QString &caption,
                int clientWidth, int clientHeight);

    // The window's height as the report sets it after a run (the outer height, twips): the
    // client area is that less the caption; then the window is placed again.
    void ustawWysokosc(int twips);
    void ustawPozycje();

    QLabel *napis(const QString &name, const QString &text, int left, int top);
    QLineEdit *pole(const QString &name, int left, int top, int width, int height = 315);
    QLineEdit *poleDaty(const QString &name, int left, int top, bool readOnly);
    QToolButton *ikonaKalendarza(const QString &name, int left, int top, const QString &tip,
                                 int size = 360);
    QToolButton *ikonaKopiowania(const QString &name, int left, int top);
    QFrame *ramka(QWidget *parent, const QString &name);

    // Sets the main window's client search box to the first character of the name, then to the
    // whole name: each change selects a client there. Then, when a date is given, the first of
    // that client's bookings with that run date becomes current in the bookings list.
    void wskazWOknieGlownym(const QString &nazwa, const QString &data = QString());

    // Whether Esc closes the window; the reports and the register close only by their close box.
    void ustawEscZamyka(bool zamyka) { m_escZamyka = zamyka; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_escZamyka = false;
    QPointer<mainwindow::OknoGlowne> m_okno;
};

} // namespace reports
