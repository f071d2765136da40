/*
 * Builds the vehicle report on the shared one-grid layout and supplies its check, query and
 * double-click. The constructor places the choices in twips, fills the vehicle list from the
 * database and leaves both lists unchosen; a run calls sprawdz and then wczytaj, which turns the
 * vehicle ID, the leg's list position and the two date texts into a query. Each date field opens
 * its picker from its icon or on a double-click.
 */
#include "reports/Zestawienie2.h"

#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "reports/SiatkaRaportu.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace reports
{

// In Uklad order: client height 735, run button, copy icon, frame top 750, search box at (570,
// 8910), heights 9690 and 1170 after a run, and column 1 as the grid's width less 3300; no titles
// are given.
Zestawienie2::Zestawienie2(mainwindow::OknoGlowne *okno)
    : RaportJednejSiatki(okno, QStringLiteral("Zestawienie2"),
                         QStringLiteral("Zestawienie wyjazdów"),
                         {735, QRect(7170, 60, 1155, 645), QPoint(8430, 90), 750,
                          QPoint(570, 8910), 9690, 1170, 3300},
                         {}, {500, 1400, 1100})
{
    napis(QStringLiteral("Label1"), QStringLiteral("Pokaż wyjazdy realizowane przez:"), 120, 120);
    XPCombo1 = lista(QStringLiteral("XPCombo1"), 3180, 60, 1935);
    napis(QStringLiteral("Label2"), QStringLiteral("dla:"), 5160, 120);
    XPCombo2 = lista(QStringLiteral("XPCombo2"), 5520, 60, 1605);
    QLabel *od = napis(QStringLiteral("Label3"), QStringLiteral("W zakresie dat od:"), 1500, 420);
    // Right-aligns the label so it ends at 3120 twips, just left of the fields at 3180; a label
    // 1500 twips wide starts at 1620.
    core::moveTwips(od, 3120 - core::pixelsToTwips(od->width()), 420);
    napis(QStringLiteral("Label4"), QStringLiteral("do:"), 5160, 420);
    XPText1 = poleDaty(QStringLiteral("XPText1"), 3180, 390, true);
    // The pickers just below the lists above them (which end at 375).
    Image1 = ikonaKalendarza(QStringLiteral("Image1"), 4230, 375, QStringLiteral("Wskaż datę"));
    XPText2 = poleDaty(QStringLiteral("XPText2"), 5520, 390, true);
    Image2 = ikonaKalendarza(QStringLiteral("Image2"), 6570, 375, QStringLiteral("Wskaż datę"));
    XPText1->installEventFilter(this);
    XPText2->installEventFilter(this);

    QVector<QPair<int, QString>> pojazdy;
    const BladBazy b = wczytajPojazdy(core::ConBaza(), pojazdy);
    if (!b.ok)
        core::Komunikat(lists::tekstBledu(b), 0, 16);
    for (const auto &[id, tablica] : pojazdy)
        XPCombo1->addItem(tablica, id);
    // No vehicle is chosen at first, so a run stops in sprawdz until one is picked; a failed
    // vehicle read is reported but the window still opens.
    XPCombo1->setCurrentIndex(-1);
    XPCombo2->addItems({QStringLiteral("Wszystko"), QStringLiteral("Wyjazd"),
                        QStringLiteral("Powrót")});
    XPCombo2->setCurrentIndex(-1);

    connect(Image1, &QToolButton::clicked, this, &Zestawienie2::Image1_Click);
    connect(Image2, &QToolButton::clicked, this, &Zestawienie2::Image2_Click);
}

void Zestawienie2::showEvent(QShowEvent *event)
{
    RaportJednejSiatki::showEvent(event);
    if (XPCombo2->currentIndex() < 0)
        XPCombo2->setCurrentIndex(0);
}

bool Zestawienie2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == XPText1)
            Image1_Click();
        else if (watched == XPText2)
            Image2_Click();
    }
    return RaportJednejSiatki::eventFilter(watched, event);
}

void Zestawienie2::wybierzDate(QLineEdit *pole, QToolButton *ikona, const QString &caption)
{
    const QPoint okno = core::rectToTwips(frameGeometry()).topLeft();
    const QPoint i = core::rectToTwips(ikona->geometry()).topLeft();
    // The picker's screen position in twips: the window's outer top-left plus the icon's place in
    // the window, 390 twips lower; for Image1 that adds 4230 across and 765 down.
    core::WybierzDate(pole, caption, okno + i + QPoint(0, 390));
}

void Zestawienie2::Image1_Click()
{
    wybierzDate(XPText1, Image1, QStringLiteral("Od daty"));
}

void Zestawienie2::Image2_Click()
{
    wybierzDate(XPText2, Image2, QStringLiteral("Do daty"));
}

bool Zestawienie2::sprawdz()
{
    if (XPCombo1->currentIndex() < 0 || XPCombo1->currentText().isEmpty()) {
        core::Komunikat(QStringLiteral("Nie wskazano realizującego zlecenia - Popraw!"), 0, 0);
        return false;
    }
    return true;
}

BladBazy Zestawienie2::wczytaj(QVector<WierszRaportu> &wiersze)
{
    // The list's position is cast straight to Noga, so the list's order must follow that enum; no
    // choice (-1) counts as the first item, "Wszystko".
    const Noga noga = static_cast<Noga>(qMax(0, XPCombo2->currentIndex()));
    QSqlDatabase db = core::ConBaza();
    return wczytajWierszePojazdu(
        db,
        zapytaniePojazdu(core::dialectOf(db), XPCombo1->currentData().toInt(), noga,
                         granicaDaty(XPText1->text()), granicaDaty(XPText2->text())),
        wiersze);
}

void Zestawienie2::Grid1_DblClick()
{
    const int r = Grid1->biezacyWiersz();
    if (r >= 0)
        wskazWOknieGlownym(Grid1->model()->tekst(r, 1), Grid1->model()->tekst(r, 3));
}

void pokazZestawienie2(mainwindow::OknoGlowne &okno)
{
    Zestawienie2 z(&okno);
    z.exec();
}

} // namespace reports
