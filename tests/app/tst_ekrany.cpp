// Every main window and tab at its designed size and at 1920 x 1080: each caption and header
// shows its whole text or an elided one, and no two visible controls of one frame overlap.
// With KOLVERA_ZRZUTY naming a folder, each screen is also saved there as a picture.

#include "../booking/ZgloszenieTestSupport.h"
#include "../routes/KolejnoscTestSupport.h"

#include "booking/Historia.h"
#include "booking/KlientForm.h"
#include "dictionaries/KierowcaForm.h"
#include "dictionaries/KrajForm.h"
#include "dictionaries/RegionForm.h"
#include "dictionaries/SamochodyForm.h"
#include "dictionaries/WalutyForm.h"
#include "load/KalendarzObciazen.h"
#include "maintenance/UstawieniaForm.h"
#include "reports/PrzelewyForm.h"
#include "reports/Zestawienie2.h"
#include "reports/Zestawienie4.h"
#include "reports/ZestawienieWyjazdow.h"
#include "routes/KolejnoscNaMapie.h"
#include "routes/PaczkiForm.h"
#include "lists/KlienciTab.h"
#include "load/ObciazenieTab.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/Uklad.h"
#include "map/MapaForm.h"
#include "map/MapState.h"
#include "map/RoadNetwork.h"
#include "core/KomUwagaFrm.h"
#include "reports/KurierSzukaj.h"
#include "core/DrukarkaD.h"
#include "core/HasloForm.h"
#include "core/JakaBaza.h"
#include "core/Kalendarz.h"
#include "core/ODBCIni.h"
#include "core/Umieszczenie.h"
#include "dictionaries/KwotaObca.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapaPodlaczenie.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolTip>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace
{

QString nazwaKontrolki(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    if (w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
        n = w->parentWidget()->objectName() + QLatin1Char('/') + n;
    return n;
}

QString bezAmpersandu(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Whether the header shows the whole caption of a section as its tooltip.
bool podpowiedzNaglowka(QHeaderView *h, int s, const QString &t)
{
    const QPoint p(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2);
    QHelpEvent pomoc(QEvent::ToolTip, p, h->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(h->viewport(), &pomoc);
    return QToolTip::isVisible() && QToolTip::text() == t;
}

// The header texts as the header paints them: elided in the header's font, then drawn in bold
// when the section is highlighted; each must fit its label area. `zPodpowiedzia`: a caption
// shown shortened passes when the header shows it whole as its tooltip.
void naglowki(QHeaderView *h, QStringList &u, bool zPodpowiedzia)
{
    const QAbstractItemModel *m = h->model();
    if (!m)
        return;
    QFont pogrubiona = h->font();
    pogrubiona.setBold(true);
    const int margines = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
            continue;
        const QString t = m->headerData(s, h->orientation(), Qt::DisplayRole).toString();
        if (t.isEmpty())
            continue;
        // The program's header style takes the header margin off both sides of the section for
        // the label, and once more off both sides of the label before it elides the caption.
        const int miejsce = h->sectionSize(s) -
                            (h->style()->objectName() == QLatin1String("StylNaglowka") ? 4 : 2) *
                                margines;
        const bool wyrozniony = h->highlightSections() && h->selectionModel() &&
                                h->selectionModel()->columnIntersectsSelection(s, QModelIndex());
        // A caption of several lines by its longest; eliding goes by the exact width.
        const QFontMetricsF fm(wyrozniony ? pogrubiona : h->font());
        int potrzeba = 0;
        for (const QString &linia : t.split(QLatin1Char('\n')))
            potrzeba = qMax(potrzeba, int(std::ceil(fm.horizontalAdvance(linia))));
        if (potrzeba > miejsce && !(zPodpowiedzia && podpowiedzNaglowka(h, s, t)))
            u << QStringLiteral("header %1 \"%2\" cut (%3 in %4)")
                     .arg(nazwaKontrolki(h->parentWidget()), t)
                     .arg(potrzeba)
                     .arg(miejsce);
    }
}

// A check or option box, or a tool button with its caption beside its picture: sized to the
// caption beside the mark.
bool podpisObok(const QAbstractButton *a)
{
    if (const auto *t = qobject_cast<const QToolButton *>(a))
        return t->toolButtonStyle() != Qt::ToolButtonIconOnly;
    return a->inherits("QCheckBox") || a->inherits("QRadioButton");
}

// A caption that does not show whole: labels, buttons (also those that break their caption into
// lines), check and option boxes, tool buttons with a caption, frame titles, text boxes (a date
// box shows its date whole).
void podpis(QWidget *w, QStringList &u)
{
    QString tekst;
    int miejsce = 0;
    int potrzeba = 0;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // A caption that elides shows "…" for what does not fit.
        if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()) ||
            l->inherits("mainwindow::NapisSkracany"))
            return;
        tekst = l->text();
        const int wciecie = l->indent() < 0 ? 0 : l->indent();
        miejsce = l->contentsRect().width() - 2 * l->margin() - wciecie;
        potrzeba = l->fontMetrics().horizontalAdvance(tekst);
    } else if (auto *z = qobject_cast<mainwindow::PrzyciskZawijany *>(w)) {
        // A caption that breaks into lines: all of them within the button.
        if (z->text().isEmpty())
            return;
        tekst = bezAmpersandu(z->text());
        const QRect r = z->miejscePodpisu();
        const QRect zajete = z->fontMetrics().boundingRect(r, z->kUlozenie, z->text());
        if (!r.contains(zajete)) {
            u << QStringLiteral("caption of %1 \"%2\" cut (%3 x %4 in %5 x %6)")
                     .arg(nazwaKontrolki(w), tekst)
                     .arg(zajete.width())
                     .arg(zajete.height())
                     .arg(r.width())
                     .arg(r.height());
        }
        return;
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        if (b->text().isEmpty())
            return;
        tekst = bezAmpersandu(b->text());
        QStyleOptionButton o;
        o.initFrom(b);
        miejsce = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        int najdluzsza = 0;
        for (const QString &linia : tekst.split(QLatin1Char('\n')))
            najdluzsza = qMax(najdluzsza, b->fontMetrics().horizontalAdvance(linia));
        potrzeba = najdluzsza + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    } else if (auto *a = qobject_cast<QAbstractButton *>(w); a && podpisObok(a)) {
        if (a->text().isEmpty())
            return;
        tekst = a->text();
        miejsce = a->width();
        potrzeba = a->sizeHint().width();
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return;
        tekst = g->title();
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxLabel;
        const QRect r =
            g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        miejsce = g->width() - r.left();
        potrzeba = r.width();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
            return;
        tekst = e->text();
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QMargins m = e->textMargins();
        // The box keeps 2 pixels on each side of its text.
        miejsce = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() -
                  m.left() - m.right() - 4;
        potrzeba = e->fontMetrics().horizontalAdvance(tekst);
    } else {
        return;
    }
    if (potrzeba > miejsce)
        u << QStringLiteral("caption of %1 \"%2\" cut (%3 in %4)")
                 .arg(nazwaKontrolki(w), tekst)
                 .arg(potrzeba)
                 .arg(miejsce);
}

// Containers whose children are the window's own controls (not the parts a Qt control is built
// of, which lie over each other by design).
bool ramkaKontrolek(const QWidget *w)
{
    const QString k = QString::fromLatin1(w->metaObject()->className());
    if (!k.startsWith(QLatin1Char('Q')))
        return true;
    return k == QLatin1String("QWidget") || k == QLatin1String("QFrame") ||
           k == QLatin1String("QGroupBox") || k == QLatin1String("QDialog");
}

// An outline drawn around a list or a group: a bare frame without controls of its own, which
// surrounds what it frames.
bool obrys(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) == QLatin1String("QFrame") &&
           w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
}

// Controls that the windows lay over others on purpose: the copy icon on the corner of the
// bookings list, the vehicle pickers standing in a cell of their stage list, the print panel
// over the top of the vehicles' area, the map window's floating panel over the map.
bool celowoNad(const QWidget *a, const QWidget *b)
{
    static const QList<QPair<QString, QString>> pary = {
        {QStringLiteral("Picture7"), QStringLiteral("Grid2")},
        {QStringLiteral("XPCombo7"), QStringLiteral("Grid3")},
        {QStringLiteral("XPCombo8"), QStringLiteral("Grid4")},
        {QStringLiteral("XPCombo22"), QStringLiteral("Grid10")},
        {QStringLiteral("XPCombo21"), QStringLiteral("Grid11")},
        {QStringLiteral("Picture2"), QStringLiteral("T6")},
        {QStringLiteral("Picture3"), QStringLiteral("MP")}};
    for (const auto &[nad, pod] : pary)
        if ((a->objectName() == nad && b->objectName() == pod) ||
            (b->objectName() == nad && a->objectName() == pod))
            return true;
    return false;
}

void nakladanie(QWidget *rodzic, QStringList &u)
{
    QList<QWidget *> dzieci;
    for (QWidget *d : rodzic->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->isWindow() && d->width() > 0 && d->height() > 0)
            dzieci << d;
    for (int i = 0; i < dzieci.size(); ++i)
        for (int j = i + 1; j < dzieci.size(); ++j) {
            const QRect a = dzieci.at(i)->geometry(), b = dzieci.at(j)->geometry();
            const QRect wspolne = a.intersected(b);
            if (wspolne.isEmpty())
                continue;
            if ((obrys(dzieci.at(i)) && a.contains(b)) || (obrys(dzieci.at(j)) && b.contains(a)) ||
                celowoNad(dzieci.at(i), dzieci.at(j)))
                continue;
            u << QStringLiteral("%1 and %2 overlap (%3 x %4)")
                     .arg(nazwaKontrolki(dzieci.at(i)), nazwaKontrolki(dzieci.at(j)))
                     .arg(wspolne.width())
                     .arg(wspolne.height());
        }
}

// A control of the window's own frames that its frame does not show whole: cut off at an
// edge, or out of reach beyond it. Slivers of a few pixels where frames meet edge to edge are
// not counted here.
void obciete(QWidget *w, QStringList &u)
{
    QWidget *rodzic = w->parentWidget();
    if (w->isWindow() || !rodzic || !ramkaKontrolek(rodzic) || w->width() <= 0 ||
        w->height() <= 0)
        return;
    const int sliver = 4;
    if (!rodzic->rect().adjusted(-sliver, -sliver, sliver, sliver).contains(w->geometry()))
        u << QStringLiteral("%1 cut by its frame (%2,%3 %4 x %5 in %6 x %7)")
                 .arg(nazwaKontrolki(w))
                 .arg(w->x())
                 .arg(w->y())
                 .arg(w->width())
                 .arg(w->height())
                 .arg(rodzic->width())
                 .arg(rodzic->height());
}

QStringList usterki(QWidget *okno, bool zObcieciem, bool naglowkiZPodpowiedzia)
{
    QStringList u;
    QList<QWidget *> wszystkie = okno->findChildren<QWidget *>();
    wszystkie.prepend(okno);
    for (QWidget *w : std::as_const(wszystkie)) {
        if (!w->isVisible() || (w != okno && w->window() != okno))
            continue;
        podpis(w, u);
        if (zObcieciem)
            obciete(w, u);
        if (auto *h = qobject_cast<QHeaderView *>(w); h && h->orientation() == Qt::Horizontal)
            naglowki(h, u, naglowkiZPodpowiedzia);
        if (ramkaKontrolek(w))
            nakladanie(w, u);
    }
    return u;
}

void zrzut(QWidget *okno, const QString &nazwa)
{
    const QString katalog = qEnvironmentVariable("KOLVERA_ZRZUTY");
    if (!katalog.isEmpty())
        okno->grab().save(QDir(katalog).filePath(nazwa + QStringLiteral(".png")));
}

// `zObcieciem`: also controls cut off by their frames (so far checked in the main window).
// `naglowkiZPodpowiedzia`: the window at a width narrower than any screen, where a grid's
// columns may leave a caption shortened, as long as its tooltip shows it whole.
void sprawdz(QWidget *okno, const QString &nazwa, bool zObcieciem = false,
             bool naglowkiZPodpowiedzia = false)
{
    QTest::qWait(20);
    zrzut(okno, nazwa);
    const QStringList u = usterki(okno, zObcieciem, naglowkiZPodpowiedzia);
    QVERIFY2(u.isEmpty(), qPrintable(nazwa + QStringLiteral(":\n") + u.join(QLatin1Char('\n'))));
}

const QSize kDuzy(1920, 1080);

// Opens a window of the main window's for the client given.
using OtworzOkno = std::function<QWidget *(mainwindow::TransportForm &, int klient)>;

// The windows the main window opens from its bar and its side panel.
struct OknoPodrzedne {
    const char *nazwa;
    OtworzOkno otworz;
    bool zObcieciem; // also controls cut off by their frames
};

QList<OknoPodrzedne> oknaPaska()
{
    using mainwindow::TransportForm;
    using reports::ZestawienieWyjazdow;
    QList<OknoPodrzedne> out;
    const auto wiersz = [&out](const char *nazwa, OtworzOkno o, bool zObcieciem = true) {
        out.append({nazwa, std::move(o), zObcieciem});
    };
    wiersz("klient", [](TransportForm &, int klient) -> QWidget * {
        core::state().TrybOkna = QStringLiteral("PoprawKlient");
        return booking::zaladujKlientForm(klient);
    });
    wiersz("kraje",
           [](TransportForm &t, int) -> QWidget * { return new dictionaries::KrajForm(&t); });
    wiersz("regiony",
           [](TransportForm &t, int) -> QWidget * { return new dictionaries::RegionForm(&t); });
    wiersz("samochody", [](TransportForm &t, int) -> QWidget * {
        return new dictionaries::SamochodyForm(&t);
    });
    wiersz("kierowcy", [](TransportForm &t, int) -> QWidget * {
        return new dictionaries::KierowcaForm(&t);
    });
    wiersz("waluty",
           [](TransportForm &t, int) -> QWidget * { return new dictionaries::WalutyForm(&t); });
    wiersz("ustawienia", [](TransportForm &t, int) -> QWidget * {
        return new maintenance::UstawieniaForm(&t);
    });
    wiersz(
        "zestawienie1",
        [](TransportForm &t, int) -> QWidget * {
            return new ZestawienieWyjazdow(ZestawienieWyjazdow::Rodzaj::WgKlienta, &t);
        },
        false);
    wiersz(
        "zestawienie2",
        [](TransportForm &t, int) -> QWidget * { return new reports::Zestawienie2(&t); },
        false);
    wiersz(
        "zestawienie3",
        [](TransportForm &t, int) -> QWidget * {
            return new ZestawienieWyjazdow(ZestawienieWyjazdow::Rodzaj::ZAdresami, &t);
        },
        false);
    wiersz(
        "zestawienie4",
        [](TransportForm &t, int) -> QWidget * { return new reports::Zestawienie4(&t); },
        false);
    wiersz("przelewy",
           [](TransportForm &t, int) -> QWidget * { return new reports::PrzelewyForm(&t); });
    return out;
}


// The main window over a client with a booking, its stop and the countries read: what the
// windows opened from it show. `klient` is the client.
bool klientZWyjazdem(KolejnoscFixture &f, int &klient)
{
    if (!f.otworzKolejnosc())
        return false;
    klient = listytest::dodajKlienta(
        core::ConBaza(), "Adamczyk-Wiśniewska", "Małgorzata Katarzyna", "+48600100200",
        listytest::nul(), "Kraków-Nowa Huta", "stały klient", listytest::nul(), 1, "31-001");
    f.stop(klient, KolejnoscFixture::D, 0, 1, f.kr1, 1, QStringLiteral("Kraków-Nowa Huta"));
    return klient > 0 && mainwindow::wczytajKraje();
}

// A message as the dialog host shows it, not yet shown.
QWidget *komunikat(const QString &tekst, bool pytanie = false)
{
    core::MessageRequest m;
    m.text = tekst;
    m.alignment = 2;
    m.icon = pytanie ? 128 : 16;
    m.question = pytanie;
    auto *okno = new core::KomUwagaFrm;
    okno->ustaw(m);
    return okno;
}

// Every window and message the program opens, each at the place its own rules give it: the
// side windows, the edit windows, the map, the small dialogs and messages of every width.
QList<OknoPodrzedne> wszystkieOkna()
{
    using mainwindow::TransportForm;
    QList<OknoPodrzedne> out = oknaPaska();
    const auto wiersz = [&out](const char *nazwa, OtworzOkno o) {
        out.append({nazwa, std::move(o), false});
    };
    wiersz("wyjazd", [](TransportForm &, int klient) -> QWidget * {
        core::state().TrybOkna = QStringLiteral("NowyWyjazd");
        core::state().WyboryList[2] = -1;
        return booking::zaladujZgloszenieForm(klient, 0);
    });
    wiersz("mapa", [](TransportForm &, int) -> QWidget * {
        QFile::link(maptest::shippedDataFolder(),
                    QDir(core::state().KatalogProgramu).filePath(QStringLiteral("Mapa")));
        const auto &r = mainwindow::rozszerzenia();
        if (!r.ChecForMapPoin() || !map::zaladujOknoMapy() || !r.MapaForm_Show)
            return nullptr;
        mainwindow::mainState().MapaAktywna = true;
        r.MapaForm_Show(mainwindow::miejsceMapy(core::ekranOknaGlownego().caly, false), false);
        return map::mapState().okno;
    });
    wiersz("kurier-szukaj", [](TransportForm &t, int) -> QWidget * {
        return new reports::KurierSzukaj(&t);
    });
    wiersz("kalendarz-przy-prawej-krawedzi", [](TransportForm &t, int) -> QWidget * {
        // A date box at the right end of the window: its picker opens left of its right edge.
        auto *k = new core::Kalendarz;
        k->move(t.geometry().right() - 60, t.geometry().bottom() - 120);
        return k;
    });
    wiersz("haslo", [](TransportForm &, int) -> QWidget * { return new core::HasloForm; });
    wiersz("typ-bazy", [](TransportForm &, int) -> QWidget * { return new core::JakaBaza(1); });
    wiersz("polaczenie-odbc", [](TransportForm &, int) -> QWidget * { return new core::ODBCIni; });
    wiersz("drukarka", [](TransportForm &, int) -> QWidget * {
        return new core::DrukarkaD(QString());
    });
    wiersz("komunikat-krotki", [](TransportForm &, int) -> QWidget * {
        return komunikat(QStringLiteral("Nie wskazano lokalizacji - Popraw!"));
    });
    wiersz("komunikat-kwota", [](TransportForm &, int) -> QWidget * {
        return komunikat(dictionaries::kwotaPozaZakresem(
                             QStringLiteral("Cena przewozu osoby w walucie obcej"))
                         + QStringLiteral(" - Popraw!"));
    });
    wiersz("komunikat-naklejki", [](TransportForm &, int) -> QWidget * {
        return komunikat(QStringLiteral("Na drukarce Biuro_HP_LaserJet_Pro_M404dn nie zmieszczą "
                                        "się w całości naklejki bagażowe w miejscach arkusza "
                                        "(wiersz/kolumna): 1/1, 1/2, 1/3, 7/1, 7/2, 7/3.\rNa tych "
                                        "naklejkach część tekstu nie zostanie wydrukowana."));
    });
    wiersz("pytanie", [](TransportForm &, int) -> QWidget * {
        return komunikat(QStringLiteral("Koszt zgłoszenia różni się od kosztu sugerowanego "
                                        "przez program o więcej niż połowę kwoty")
                             + QChar(13) + QChar(13) + QStringLiteral("Czy tak ma pozostać ?"),
                         true);
    });
    return out;
}

} // namespace

Q_DECLARE_METATYPE(OtworzOkno)

class TestEkrany : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // The window at its designed size and filling the screens an operator meets (less the
    // frame and caption the window system adds).
    void oknoGlowne_data()
    {
        QTest::addColumn<QSize>("ekran");
        QTest::addColumn<QString>("rozmiar");
        QTest::newRow("designed size") << QSize() << QStringLiteral("projekt");
        QTest::newRow("1920 x 1080") << kDuzy << QStringLiteral("duze");
        QTest::newRow("1366 x 768") << QSize(1366, 768) << QStringLiteral("1366x768");
        QTest::newRow("1280 x 800") << QSize(1280, 800) << QStringLiteral("1280x800");
    }
    void oknoGlowne()
    {
        QFETCH(QSize, ekran);
        QFETCH(QString, rozmiar);
        KolejnoscFixture f;
        QVERIFY(f.env.openMainDatabase());
        const int k1 = listytest::dodajKlienta(core::ConBaza(), "Adamczyk-Wiśniewska",
                                               "Małgorzata Katarzyna", "+48600100200", listytest::nul(),
                                               "Kraków-Nowa Huta", "stały klient", listytest::nul(),
                                               1, "31-001");
        listytest::dodajKlienta(core::ConBaza(), "Adamski", "Jan", "+48111", listytest::nul(),
                                "Warszawa", listytest::nul(), listytest::nul(), 0, "00-001");
        f.stop(k1, KolejnoscFixture::D, 0, 1, 0, QVariant(), QStringLiteral("Kraków-Nowa Huta"));
        QVERIFY(f.oknoZPojazdami());
        mainwindow::TransportForm &t = *f.t;
        f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7"));
        mainwindow::wczytajUstawienia();
        const QSize projekt(core::twipsToPixels(int(mainwindow::SzerokoscProjektu)) - 8,
                            core::twipsToPixels(int(mainwindow::WysokoscProjektu)) - 31);
        // At its designed size the window is narrower than any screen covered here.
        const bool projektowy = !ekran.isValid();
        if (ekran.isValid())
            t.resize(ekran - QSize(8, 31));
        else
            t.resize(projekt);
        QTest::qWait(20);
        // The window takes the size asked for: nothing below lies outside the screen.
        QCOMPARE(t.size(), ekran.isValid() ? ekran - QSize(8, 31) : projekt);
        if (const auto &wyp = mainwindow::rozszerzenia().WypGrid1)
            wyp(t, 0);
        sprawdz(&t, QStringLiteral("tab0-") + rozmiar, true, projektowy);

        // The planning tab before the first date is chosen, then with both dates.
        t.SSTab1->setCurrentIndex(1);
        sprawdz(&t, QStringLiteral("tab1-bez-daty-") + rozmiar, true, projektowy);
        f.wyjazd(KolejnoscFixture::dD);
        f.powrot(KolejnoscFixture::dR);
        sprawdz(&t, QStringLiteral("tab1-") + rozmiar, true, projektowy);

        // The print panel is hidden until the stop-order tab is first entered, which opens it.
        QVERIFY(routes::T3(t)->Picture2->isHidden());
        t.SSTab1->setCurrentIndex(2);
        QVERIFY(routes::T3(t)->Picture2->isVisible());
        f.data(KolejnoscFixture::dD);
        f.wybierzPojazd(1);
        // The vehicle chosen, as long as a plate with its driver of the day comes.
        routes::T3(t)->XPText9->setText(QStringLiteral("R10037 JN Jan Nowak"));
        sprawdz(&t, QStringLiteral("tab2-") + rozmiar, true, projektowy);
        // At every size, the designed one too, the vehicles' list shows its stages and its
        // document switches without scrolling.
        QVERIFY(!routes::T3(t)->Grid7->horizontalScrollBar()->isVisible());
        // Another document chosen and the passenger list again: the four stop lists keep the
        // whole column beside the vehicles, down to the bottom bar (their tops and heights; the
        // column widens as the vehicles' switch columns go).
        const auto ramki = [&t] {
            QList<QPair<int, int>> out;
            for (QWidget *r : {routes::T3(t)->S8, routes::T3(t)->S9, routes::T3(t)->S15,
                               routes::T3(t)->S16})
                out << qMakePair(r->y(), r->height());
            return out;
        };
        const QList<QPair<int, int>> listaPrzewozowa = ramki();
        QVERIFY(qAbs(routes::T3(t)->S16->geometry().bottom() + 1 - routes::T3(t)->P10->y()) <= 2);
        routes::T3(t)->XPOption2->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(ramki(), listaPrzewozowa);
        sprawdz(&t, QStringLiteral("tab2-naklejki-") + rozmiar, true, projektowy);
        QVERIFY(!routes::T3(t)->Grid7->horizontalScrollBar()->isVisible());
        routes::T3(t)->XPOption1->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(ramki(), listaPrzewozowa);

        t.SSTab1->setCurrentIndex(3);
        sprawdz(&t, QStringLiteral("tab3-") + rozmiar, true, projektowy);
        // The load calendar worked out from its start date.
        load::podlaczKalendarz(t);
        load::T8(t)->XPText17->setText(KolejnoscFixture::D);
        load::kalendarzObciazen(t)->XPButton25_Click();
        sprawdz(&t, QStringLiteral("kalendarz-") + rozmiar, true, projektowy);

        // The courier search with all four dates filled.
        reports::KurierSzukaj k(&t);
        for (QLineEdit *e : {k.XPText1, k.XPText2, k.XPText3, k.XPText4})
            e->setText(QStringLiteral("2026-12-12"));
        k.show();
        sprawdz(&k, QStringLiteral("kurier-szukaj"));
        f.env.host().messages.clear();
    }

    // The booking window with the parcel frames (the courier's), its address history and the
    // map window's automatic planning panel.
    void oknoWyjazdu()
    {
        zgltest::Okno o(true);
        // An earlier booking of the client, for the address history.
        QVERIFY(core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                {QStringLiteral("IDP"), QStringLiteral("Co"),
                                 QStringLiteral("Ilosc"), QStringLiteral("Data"),
                                 QStringLiteral("Kraj2"), QStringLiteral("Rejon2"),
                                 QStringLiteral("Miejscowosc2"), QStringLiteral("Ulica2")},
                                {o.klient, QStringLiteral("O"), 1, QStringLiteral("2027-01-02"),
                                 o.niemcy, o.bawaria, QStringLiteral("Garmisch-Partenkirchen"),
                                 QStringLiteral("Bahnhofstraße")}) > 0);
        booking::ZgloszenieForm *z = o.otworz();
        QVERIFY(z);
        o.rodzaj(1);
        z->XPText23->setText(QStringLiteral("2026-12-12"));
        z->XPText25->setText(QStringLiteral("2026-12-24"));
        sprawdz(z, QStringLiteral("wyjazd-paczka"));
        o.rodzaj(0);
        z->XPText2->setText(QStringLiteral("2026-12-12"));
        sprawdz(z, QStringLiteral("wyjazd-osoby"));

        bool pokazana = false;
        booking::bookingState().pokazModalnie = [&](QDialog &d) {
            auto &h = static_cast<booking::Historia &>(d);
            h.show();
            sprawdz(&h, QStringLiteral("historia"));
            pokazana = true;
        };
        z->Image8->click();
        QVERIFY(pokazana);

        map::MapaForm *m = map::mapState().okno;
        QVERIFY(m);
        m->show();
        m->Picture3->show();
        m->Picture3->resize(m->Picture3->width(), core::twipsToPixels(5805));
        sprawdz(m, QStringLiteral("mapa-panel"));
    }

    // The map window at its smallest size, with each panel opened at places of the map where
    // the pointer may be (fractions of the map's width and height): every panel shows whole,
    // the automatic one also with its route list. The panels lie over the map on purpose.
    void oknoMapy640x400_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("rozwiniety");
        QTest::addColumn<QPointF>("mysz");
        const QList<std::pair<const char *, map::RodzajPanelu>> panele = {
            {"stop order", map::RodzajPanelu::Kolejnosc},
            {"manual", map::RodzajPanelu::Przydzial},
            {"automatic", map::RodzajPanelu::Planowanie}};
        const QList<std::pair<const char *, QPointF>> miejsca = {
            {"upper left", QPointF(0, 0)}, {"right, upper half", QPointF(0.9, 0.4)},
            {"lower right", QPointF(1, 1)}};
        for (const auto &[nazwa, p] : panele)
            for (const auto &[gdzie, mysz] : miejsca) {
                QTest::addRow("%s, %s", nazwa, gdzie) << int(p) << false << mysz;
                if (p == map::RodzajPanelu::Planowanie)
                    QTest::addRow("%s with route, %s", nazwa, gdzie) << int(p) << true << mysz;
            }
    }
    void oknoMapy640x400()
    {
        QFETCH(int, panel);
        QFETCH(bool, rozwiniety);
        QFETCH(QPointF, mysz);
        MapaFixture f;
        map::MapaForm *m = f.load();
        QVERIFY(m);
        // Asked for less, the window keeps its smallest size.
        m->resize(320, 200);
        m->show();
        QTest::qWait(20);
        QCOMPARE(m->size(), QSize(640, 400));
        if (rozwiniety)
            m->Picture3->resize(m->Picture3->width(), core::twipsToPixels(5805));
        m->MyszX = qRound(mysz.x() * (m->MP->width() - 1));
        m->MyszY = qRound(mysz.y() * (m->MP->height() - 1));
        m->umiescPanel(map::RodzajPanelu(panel));
        QTest::qWait(20);
        const QString nazwa = QStringLiteral("mapa-640x400-%1%2-%3-%4")
                                  .arg(panel)
                                  .arg(rozwiniety ? QStringLiteral("-trasa") : QString())
                                  .arg(m->MyszX)
                                  .arg(m->MyszY);
        zrzut(m, nazwa);
        QStringList u;
        for (QWidget *w : m->findChildren<QWidget *>())
            if (w->isVisible() && w->window() == m) {
                podpis(w, u);
                obciete(w, u);
            }
        QVERIFY2(u.isEmpty(), qPrintable(nazwa + QStringLiteral(":\n") + u.join(QLatin1Char('\n'))));
    }

    // The booking window kept open after its cost question was answered NIE: the actual cost
    // differs from the suggestion, so the button that copies the suggestion shows.
    void oknoWyjazduPoPytaniuOKoszt()
    {
        zgltest::Okno o;
        booking::ZgloszenieForm *z = o.otworz();
        QVERIFY(z);
        o.wypelnijOsoby();
        z->XPText11->setText(QStringLiteral("123,00"));
        o.host().answerNo();
        z->Command1->click();
        QVERIFY(o.host().messageAnswers.isEmpty());
        QVERIFY(z->isVisible());
        QVERIFY(z->Image16->isVisible());
        sprawdz(z, QStringLiteral("wyjazd-koszt"), true);
        o.host().messages.clear();
    }

    // The parcel order of a vehicle with drop-offs and pick-ups abroad.
    void kolejnoscPaczek()
    {
        KolejnoscFixture f;
        QVERIFY(f.otworzKolejnosc());
        const int k = PlanFixture::klient(QStringLiteral("Grzegorzewska-Szczepańska"),
                                          QStringLiteral("Aleksandra"));
        const auto zgl = [&](const QString &data, int noga, int lp, const QString &co,
                             const QString &miasto) {
            const QString n = QString::number(noga);
            return PlanFixture::zgl({{"IDP", k},
                                     {"Data", data},
                                     {"TempKraj", noga == 2 ? 0 : 1},
                                     {"Co", co},
                                     {"Ilosc", 1},
                                     {"A" + n, f.kr1},
                                     {"Lp" + n, lp},
                                     {"Miejscowosc" + n, miasto},
                                     {"Ulica" + n, "Bahnhofstraße"}});
        };
        zgl(KolejnoscFixture::D, 2, 1, QStringLiteral("O"), QStringLiteral("Ulm"));
        zgl(KolejnoscFixture::D, 2, 2, QStringLiteral("P"), QStringLiteral("Hof"));
        zgl(KolejnoscFixture::R, 1, 1, QStringLiteral("P"), QStringLiteral("Bonn"));
        f.data(KolejnoscFixture::dD);
        routes::KolejnoscNaMapie::z(*f.t)->XPButton30->click();
        routes::PaczkiForm *w = routes::PaczkiForm::otwarte();
        QVERIFY(w);
        sprawdz(w, QStringLiteral("paczki"), true);
        w->close();
        f.env.host().messages.clear();
    }

    // The windows of the top bar and of the side panel, each over a few rows.
    // The message about a damaged road map, for a map folder in an operator's usual place,
    // fits a 1280 pixels wide screen whole, within the four fifths a message may take.
    void komunikatUszkodzonejMapyDrog()
    {
        const QString folder = QStringLiteral("/home/operator/Dokumenty/Kolvera/Mapa");
        core::MessageRequest m;
        m.text = map::RoadNetwork::damagedMessage(folder);
        m.alignment = 2;
        m.icon = 48;
        core::KomUwagaFrm okno;
        okno.ustaw(m);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QVERIFY2(okno.frameGeometry().width() <= 1280 * 4 / 5,
                 qPrintable(QString::number(okno.frameGeometry().width())));
        QVERIFY(okno.Label1->text().contains(QDir::toNativeSeparators(folder)));
        zrzut(&okno, QStringLiteral("komunikat-mapa-drog"));
    }

    void oknaPodrzedne_data()
    {
        QTest::addColumn<OtworzOkno>("otworz");
        // A summary shows its choices alone until it has run; then it grows to its rows.
        QTest::addColumn<bool>("zObcieciem");
        for (const OknoPodrzedne &o : oknaPaska())
            QTest::newRow(o.nazwa) << o.otworz << o.zObcieciem;
    }
    void oknaPodrzedne()
    {
        QFETCH(OtworzOkno, otworz);
        QFETCH(bool, zObcieciem);
        KolejnoscFixture f;
        int k = 0;
        QVERIFY(klientZWyjazdem(f, k));
        std::unique_ptr<QWidget> w(otworz(*f.t, k));
        QVERIFY(w);
        w->show();
        sprawdz(w.get(), QString::fromLatin1(QTest::currentDataTag()), zObcieciem);
        f.env.host().messages.clear();
    }

    // Every window and message on the screens an operator meets: each opens whole on the
    // screen that holds the main window (maximised there), its caption bar included, above the
    // task bar.
    void oknaCaleNaEkranie_data()
    {
        QTest::addColumn<QSize>("ekran");
        QTest::addColumn<OtworzOkno>("otworz");
        for (const QSize ekran : {QSize(1024, 768), QSize(1366, 768)})
            for (const OknoPodrzedne &o : wszystkieOkna())
                QTest::addRow("%s, %dx%d", o.nazwa, ekran.width(), ekran.height())
                    << ekran << o.otworz;
    }
    void oknaCaleNaEkranie()
    {
        QFETCH(QSize, ekran);
        QFETCH(OtworzOkno, otworz);
        KolejnoscFixture f;
        int k = 0;
        QVERIFY(klientZWyjazdem(f, k));

        // A 40-pixel task bar along the bottom, as a desktop keeps it.
        const QRect obszar(QPoint(0, 0), ekran - QSize(0, 40));
        core::state().ekranZastepczy = QRect(QPoint(0, 0), ekran);
        core::state().dostepnyZastepczy = obszar;
        f.t->setGeometry(obszar.marginsRemoved(core::ramkaOkna(f.t.get())));
        core::pilnujOkien(true);
        const auto koniec = qScopeGuard([] {
            core::pilnujOkien(false);
            core::state().ekranZastepczy = QRect();
            core::state().dostepnyZastepczy = QRect();
            mainwindow::mainState().Zamykanie = true;
        });

        std::unique_ptr<QWidget> w(otworz(*f.t, k));
        QVERIFY(w);
        if (!w->isVisible())
            w->show();
        QTest::qWait(20);
        zrzut(w.get(), QString::fromLatin1(QTest::currentDataTag()));
        const QRect zewnatrz = w->geometry().marginsAdded(core::ramkaOkna(w.get()));
        QVERIFY2(obszar.contains(zewnatrz),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(zewnatrz.x())
                                .arg(zewnatrz.y())
                                .arg(zewnatrz.width())
                                .arg(zewnatrz.height())));
        f.env.host().messages.clear();
    }
};

QTEST_MAIN(TestEkrany)
#include "tst_ekrany.moc"
