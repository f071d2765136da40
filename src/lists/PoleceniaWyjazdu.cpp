#include "lists/PoleceniaWyjazdu.h"

#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "lists/DaneWyjazdu.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/PotwierdzForm.h"
#include "lists/PrzekazForm.h"
#include "lists/KlienciTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace lists
{

namespace
{
void pokazBlad(const BladBazy &b)
{
    core::Komunikat(tekstBledu(b), 0, 16);
}
} // namespace

PoleceniaWyjazdu::PoleceniaWyjazdu(mainwindow::OknoGlowne &okno, Listy &listy)
    : QObject(okno.T1), m_okno(okno), m_listy(listy)
{
    setObjectName(QStringLiteral("PoleceniaWyjazdu"));
    QWidget *p1 = lists::T1(okno)->P1;
    // In the booking commands of the side panel, under "Usuń" and over "Wyjazdy w dniu".
    XPButton49 = mainwindow::utworzPrzycisk(p1, QStringLiteral("XPButton49"),
                                            QStringLiteral("&Potwierdź"),
                                            QRectF(60, 5280, 1425, 555));
    XPButton49->setToolTip(QStringLiteral("Potwierdź wyjazd"));
    XPButton50 = mainwindow::utworzPrzycisk(p1, QStringLiteral("XPButton50"),
                                            QStringLiteral("   P&rzekaż"),
                                            QRectF(60, 5850, 1425, 555));
    XPButton50->setToolTip(QStringLiteral("Przekaż klienta innemu przewoźnikowi"));
    for (QPushButton *b : {XPButton49, XPButton50})
        b->setFont(mainwindow::czcionkaOkna(9.75, true));
    connect(XPButton49, &QPushButton::clicked, this, &PoleceniaWyjazdu::XPButton49_Click);
    connect(XPButton50, &QPushButton::clicked, this, &PoleceniaWyjazdu::XPButton50_Click);
    lists::T1(okno)->Picture7->setCursor(Qt::PointingHandCursor);
    lists::T1(okno)->Picture7->installEventFilter(this);
}

PoleceniaWyjazdu *PoleceniaWyjazdu::z(mainwindow::OknoGlowne &okno)
{
    return okno.T1 ? lists::T1(okno)->findChild<PoleceniaWyjazdu *>(QStringLiteral("PoleceniaWyjazdu"),
                                                            Qt::FindDirectChildrenOnly)
                   : nullptr;
}

bool PoleceniaWyjazdu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lists::T1(m_okno)->Picture7 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Picture7_Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

int PoleceniaWyjazdu::biezaceZgloszenie() const
{
    // A hidden grid shows no booking, whatever was chosen before it was emptied.
    if (lists::T1(m_okno)->Grid2->isHidden())
        return 0;
    return m_listy.biezaceZgloszenie();
}

// A write that found no row: another desk deleted the booking, before the command or while its
// dialog was open. The operator is told what was not stored, and the list shows what is left.
void PoleceniaWyjazdu::zgloszenieUsuniete(const QString &czego)
{
    core::Komunikat(QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na innym "
                                   "stanowisku. ") +
                        czego + QStringLiteral(" nie zostało zapisane."),
                    2, 48);
    m_listy.odswiezZgloszenia();
}

// --- Confirmation ----------------------------------------------------------------------------

void PoleceniaWyjazdu::XPButton49_Click()
{
    const int id = biezaceZgloszenie();
    StanWyjazdu stan;
    if (id > 0) {
        const BladBazy b = czytajStanWyjazdu(core::ConBaza(), id, stan);
        if (!b.ok) {
            pokazBlad(b);
            return;
        }
    }
    PotwierdzForm okno(&m_okno);
    okno.XPCheck1->setChecked(stan.potwierdzone);
    okno.XPText1->setText(stan.godzina);
    if (!okno.pokaz() || id <= 0)
        return;

    const bool potwierdzone = okno.XPCheck1->isChecked();
    const QString godzina = okno.XPText1->text();
    bool jest = false;
    const BladBazy b = zapiszPotwierdzenie(core::ConBaza(), id, potwierdzone, godzina, &jest);
    if (!b.ok) {
        // Not stored: the grid keeps what the database holds.
        pokazBlad(b);
        return;
    }
    if (!jest) {
        zgloszenieUsuniete(QStringLiteral("Potwierdzenie"));
        return;
    }
    ModelZgloszen *model = m_listy.modelZgloszen();
    model->ustawPotwierdzenie(model->wierszZgloszenia(id), potwierdzone, godzina);
    m_listy.Grid2_Click();
}

// --- Hand-over -------------------------------------------------------------------------------

void PoleceniaWyjazdu::XPButton50_Click()
{
    const int id = biezaceZgloszenie();
    StanWyjazdu stan;
    QStringList auta;
    BladBazy b = rejestracjeAut(core::ConBaza(), auta);
    if (b.ok && id > 0)
        b = czytajStanWyjazdu(core::ConBaza(), id, stan);
    if (!b.ok) {
        pokazBlad(b);
        return;
    }
    // A booking another desk deleted is said at once, as the client card does, not after the
    // operator has chosen a vehicle for it.
    if (id > 0 && !stan.jest) {
        zgloszenieUsuniete(QStringLiteral("Przekazanie"));
        return;
    }
    PrzekazForm okno(&m_okno);
    okno.wypelnij(auta);
    if (stan.przekazane)
        okno.wybierz(core::GetAuto(stan.a1));
    if (!okno.pokaz() || id <= 0)
        return;

    const QString rejestracja = okno.wybrana();
    // The empty choice withdraws a hand-over; on a booking not handed over it changes nothing.
    if (rejestracja.isEmpty() && !stan.przekazane)
        return;
    bool jest = false;
    bool zmieniony = false;
    bool bezPojazdu = false;
    b = zapiszPrzekazanie(core::ConBaza(), id, rejestracja, &jest, &stan, &zmieniony,
                          &bezPojazdu);
    if (!b.ok) {
        pokazBlad(b);
        return;
    }
    if (bezPojazdu) {
        core::Komunikat(QStringLiteral("Pojazd usunięto na innym stanowisku - przekazanie nie "
                                       "zostało zapisane."),
                        2, 48);
        m_listy.odswiezZgloszenia();
        return;
    }
    if (zmieniony) {
        // Another desk gave the booking a vehicle or handed it over while the dialog was open.
        core::Komunikat(QStringLiteral("Pojazdy zgłoszenia zmieniono na innym stanowisku - "
                                       "przekazanie nie zostało zapisane."),
                        2, 48);
        m_listy.odswiezZgloszenia();
        return;
    }
    if (!jest) {
        zgloszenieUsuniete(QStringLiteral("Przekazanie"));
        return;
    }
    ModelZgloszen *model = m_listy.modelZgloszen();
    model->ustawPrzekazanie(model->wierszZgloszenia(id), !rejestracja.isEmpty());
    m_listy.Grid2_Click();
}

// --- Copy to the clipboard -------------------------------------------------------------------

void PoleceniaWyjazdu::Picture7_Click()
{
    const int id = biezaceZgloszenie();
    if (id <= 0)
        return;
    WyjazdDoSchowka wyjazd;
    bool jest = false;
    const BladBazy b =
        wczytajWyjazd(core::ConBaza(), id, mainwindow::mainState().RsKraje, wyjazd, &jest);
    if (!b.ok) {
        pokazBlad(b);
        return;
    }
    if (!jest)
        return;
    QClipboard *schowek = QGuiApplication::clipboard();
    schowek->clear();
    schowek->setText(tekstWyjazdu(wyjazd));
    core::Komunikat(QStringLiteral("Wyjazd skopiowany do schowka."), 2, 64);
}

} // namespace lists
