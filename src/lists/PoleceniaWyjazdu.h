#pragma once

#include <QObject>

class QPushButton;

namespace mainwindow
{
class OknoGlowne;
}

// The commands on the chosen booking of the first tab: its confirmation with the departure time
// ("&Potwierdź"), its hand-over to another carrier ("   P&rzekaż"), and its copy to the
// clipboard (the copy icon Picture7 over the bookings grid). Built with the first tab's lists.
namespace lists
{

class Listy;

class PoleceniaWyjazdu : public QObject
{
    Q_OBJECT
public:
    PoleceniaWyjazdu(mainwindow::OknoGlowne &okno, Listy &listy);

    // The commands of a main window; nullptr when none were built.
    static PoleceniaWyjazdu *z(mainwindow::OknoGlowne &okno);

    QPushButton *XPButton49; // "&Potwierdź"
    QPushButton *XPButton50; // "   P&rzekaż"

    void XPButton49_Click();
    void XPButton50_Click();
    void Picture7_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The booking shown selected in the bookings grid; 0 when the grid shows none.
    int biezaceZgloszenie() const;
    void zgloszenieUsuniete(const QString &czego);

    mainwindow::OknoGlowne &m_okno;
    Listy &m_listy;
};

} // namespace lists
