// The frame "Miejsce przesiadki" of the settings window: the transfer point is picked by its
// country, postcode and town, searched on the map and chosen among the locations the map knows.

#include "maintenance/UstawieniaForm.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace maintenance
{

namespace
{

// The two small pictures of the frame: a magnifying glass and a cross.
QIcon ikona(bool lupa)
{
    // Drawn on a 32 by 32 transparent pixmap; obrazek shows the icon at 18 by 18, so Qt scales it
    // down.
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (lupa) {
        p.setPen(QPen(QColor(0x20, 0x40, 0x90), 3));
        // The lens ring spans 5 to 21 on each axis, and the handle starts at 19,19 so that it
        // overlaps the rim.
        p.drawEllipse(QRectF(5, 5, 16, 16));
        p.setPen(QPen(QColor(0x20, 0x40, 0x90), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
    } else {
        p.setPen(QPen(QColor(0xb0, 0x10, 0x10), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    }
    return QIcon(pix);
}

// Each picture button sits in the frame's top row at left `l`, top 285, and is 315 wide and 345
// high in twips.
QToolButton *obrazek(QWidget *rodzic, const char *nazwa, const QString &podpowiedz, bool lupa,
                     int l)
{
    auto *b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    b->setIcon(ikona(lupa));
    b->setIconSize(QSize(18, 18));
    core::setTwipsGeometry(b, l, 285, 315, 345);
    return b;
}

// A right-aligned caption, 315 twips high, placed to the left of the box it names.
QLabel *napis(QWidget *rodzic, const QString &t, int l, int top, int w)
{
    auto *lab = new QLabel(t, rodzic);
    lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    core::setTwipsGeometry(lab, l, top, w, 315);
    return lab;
}

// Each box of the top row sits at top 300; `limit` caps how many characters can be typed.
QLineEdit *poleRamki(QWidget *rodzic, const char *nazwa, int limit, int l, int w)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(limit);
    core::setTwipsGeometry(e, l, 300, w, 315);
    return e;
}

} // namespace

void UstawieniaForm::budujPrzesiadke(QWidget *strona)
{
    Frame1 = new QGroupBox(QStringLiteral("Miejsce przesiadki"), strona);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Frame1's left, top, width and height on the tab page, in twips, as setTwipsGeometry takes
    // them.
    core::setTwipsGeometry(Frame1, 90, 6225, 7740, 1365);

    napis(Frame1, QStringLiteral("Kraj:"), 30, 300, 450);
    XPCombo3 = new QComboBox(Frame1);
    XPCombo3->setObjectName(QStringLiteral("XPCombo3"));
    core::setTwipsGeometry(XPCombo3, 510, 300, 1680, 315);
    napis(Frame1, QStringLiteral("Kod, miejscowość:"), 2220, 300, 1800);
    // The postcode and the number take at most 10 characters and the town at most 50.
    XPText3 = poleRamki(Frame1, "XPText3", 10, 4080, 810);
    XPText4 = poleRamki(Frame1, "XPText4", 50, 4950, 1560);
    XPText10 = poleRamki(Frame1, "XPText10", 10, 6570, 480);
    Image1 = obrazek(Frame1, "Image1", QStringLiteral("Szukaj na mapie"), true, 7095);
    Image2 = obrazek(Frame1, "Image2", QStringLiteral("Wyczyść"), false, 7410);

    napis(Frame1, QStringLiteral("Lokalizacja:"), 60, 690, 1020);
    XPList1 = new QListWidget(Frame1);
    XPList1->setObjectName(QStringLiteral("XPList1"));
    // The list's text is shown in red.
    QPalette czerwony = XPList1->palette();
    czerwony.setColor(QPalette::Text, Qt::red);
    XPList1->setPalette(czerwony);
    core::setTwipsGeometry(XPList1, 1140, 690, 6510, 600);
}

void UstawieniaForm::XPCombo3_Click()
{
    // The country is found among the countries in memory by its name, whatever it holds.
    m_wierszKraju = -1;
    const QString nazwa = XPCombo3->currentText();
    const auto &kraje = mainwindow::mainState().RsKraje;
    for (int i = 0; i < kraje.size(); ++i) {
        if (kraje.at(i).value(QStringLiteral("Kraj")).toString() == nazwa) {
            m_wierszKraju = i;
            break;
        }
    }
}

void UstawieniaForm::Image1_Click()
{
    szukajPrzesiadki();
}

void UstawieniaForm::Image2_Click()
{
    // Index -1 leaves no country selected, which is also the state przywrocPrzesiadke needs before
    // it will fill the frame.
    XPCombo3->setCurrentIndex(-1);
    m_wierszKraju = -1;
    XPText3->clear();
    XPText4->clear();
    XPText10->clear();
    XPList1->clear();
}

void UstawieniaForm::XPList1_Click()
{
    const QListWidgetItem *wybrany = XPList1->currentItem();
    // With no location chosen, nothing is pinned.
    if (!wybrany)
        return;
    map::DodajPinezke(wybrany->text(), true, true, QStringLiteral("1"), QStringLiteral("O"));
}

void UstawieniaForm::enterWPolu()
{
    szukajPrzesiadki();
    // Focus moves to the list, with its first row current, only when the search found something.
    if (XPList1->count() > 0) {
        XPList1->setFocus();
        XPList1->setCurrentRow(0);
    }
}

void UstawieniaForm::szukajPrzesiadki()
{
    // The search stops here when core::CheckText rejects the country box.
    if (!core::CheckText(XPCombo3, QStringLiteral("Nie wskazano KRAJU - Popraw!")))
        return;
    const QString kraj = XPCombo3->currentText();
    const QString kod = XPText3->text();
    const QString miasto = XPText4->text();
    if (kod.isEmpty() && miasto.isEmpty()) {
        core::Komunikat(QStringLiteral("Wprowadź KOD POCZTOWY lub NAZAWĘ MIEJSCOWOŚCI - Przerywam "
                                       "szukanie!"),
                        2, 16);
        return;
    }
    // Without a postcode the town and country are searched as one place, e.g. "Poznań" and
    // "Polska" give "Poznań,Polska". Otherwise an address search takes all three. The number box
    // never takes part in the search.
    if (kod.isEmpty())
        map::SzukajMiejsca(miasto + QLatin1Char(',') + kraj);
    else
        map::SzukajAdresu(miasto, kod, kraj);

    // The first entry of the map's results is skipped, so three results give two candidates.
    const QStringList wyniki = map::mapState().WynikiSzukania.mid(1);
    if (wyniki.isEmpty()) {
        // The message box can outlive the window; the window is brought back to the front only if
        // it still exists.
        const QPointer<UstawieniaForm> okno(this);
        core::Komunikat(QStringLiteral("Brak lokalizacji na mapie"), 2, 16);
        if (okno) {
            raise();
            activateWindow();
        }
        return;
    }
    XPList1->clear();
    XPList1->addItems(wyniki);
    // The stored location is chosen again when the map still lists it, and put first when it
    // does not; with none stored, the first candidate.
    const QVariant zapisana = mainwindow::ustawienie(QStringLiteral("LokalizacjaP"));
    int wiersz = 0;
    // Example: with candidates A and B, a stored B selects row 1. A stored C is inserted first,
    // giving C, A, B, and row 0 is selected.
    if (!zapisana.isNull()) {
        wiersz = int(wyniki.indexOf(zapisana.toString()));
        if (wiersz < 0) {
            XPList1->insertItem(0, zapisana.toString());
            wiersz = 0;
        }
    }
    XPList1->setCurrentRow(wiersz);
}

void UstawieniaForm::przywrocPrzesiadke()
{
    const QVariant idkp = mainwindow::ustawienie(QStringLiteral("IDKP"));
    // Filling happens only with the map active, no country chosen yet and a stored IDKP, so a
    // choice already made is not overwritten.
    if (!mainwindow::mainState().MapaAktywna || XPCombo3->currentIndex() >= 0 || idkp.isNull())
        return;
    // The focus is remembered here and restored at the end, because the search and the list
    // selection can move it.
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    // A country name not found in the box leaves it unselected; its text is then empty, and the
    // search below is skipped.
    XPCombo3->setCurrentIndex(XPCombo3->findText(core::GetKraj(idkp.toInt()), Qt::MatchExactly));
    XPCombo3_Click();
    auto wpisz = [](QLineEdit *p, const char *kolumna) {
        const QVariant v = mainwindow::ustawienie(QString::fromLatin1(kolumna));
        if (!v.isNull())
            p->setText(v.toString());
    };
    wpisz(XPText3, "KodP");
    wpisz(XPText4, "MiejscowoscP");
    wpisz(XPText10, "NrMP");
    if (!XPCombo3->currentText().isEmpty())
        szukajPrzesiadki();
    if (fokus)
        fokus->setFocus();
}

void UstawieniaForm::zbierzPrzesiadke(UstawieniaDoZapisu &u) const
{
    // A frame disabled by itself or by an ancestor within the window leaves the stored transfer
    // point untouched.
    if (!Frame1->isEnabledTo(this)) {
        u.trybPrzesiadki = ZapisPrzesiadki::Zostaw;
        return;
    }
    // An empty list means the transfer point is cleared.
    if (XPList1->count() == 0) {
        u.trybPrzesiadki = ZapisPrzesiadki::Wyczysc;
        return;
    }
    u.trybPrzesiadki = ZapisPrzesiadki::Zapisz;
    MiejscePrzesiadki &p = u.przesiadka;
    p.idKraju = core::KrajID(XPCombo3->currentText());
    p.kod = XPText3->text();
    p.miejscowosc = XPText4->text();
    p.nr = XPText10->text();
    // With no row current, the location is stored empty.
    p.lokalizacja = XPList1->currentItem() ? XPList1->currentItem()->text() : QString();
    // The place pinned last; after a failed pin there is none, and no other place's
    // coordinates are stored.
    const map::MapState &m = map::mapState();
    // Without coordinates from the map, lx and ly keep whatever `u` already held.
    if (m.maWspolrzedneMiejsca) {
        p.lx = m.WspolrzedneMiejsca[0];
        p.ly = m.WspolrzedneMiejsca[1];
    }
}

} // namespace maintenance
