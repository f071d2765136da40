/*
 * Builds the print panel on the route-order tab (three document rows with captions and option
 * buttons, a preview icon, print and publish buttons, three check boxes) and runs its two actions.
 * Printing walks every vehicle in TabAuta with a load, selects each one through wybierzPojazd as
 * if picked in the grid, prints the chosen document, then restores the selection. Preview shows
 * the chosen document for the currently selected vehicle. The panel hooks in through
 * podlaczDrukowanie, which adds it whenever the route-order tab is built.
 */
#include "printing/PanelWydruku.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/DrukujLista.h"
#include "printing/ListaDnia.h"
#include "printing/ListaPrzewozowa.h"
#include "printing/PodgladWydruku.h"
#include "printing/Zaznaczenia.h"
#include "routes/ListyPrzystankow.h"
#include "routes/PojazdyDniaTab.h"
#include "routes/RoutesState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace printing
{

namespace
{
// Carriage return used to break lines in the question shown between vehicles.
const QChar kCr(13);
// Top edges in twips of the three document rows; each row's caption, option button and label, and
// the preview icon when its document is chosen, share one of them.
constexpr double kWiersze[] = {1080, 1410, 1740};

// The passenger list of one vehicle as the preview shows it.
class DokumentListy : public DokumentPodgladu
{
public:
    // The list is built in preview style, so printing from the preview uses the preview's layout.
    DokumentListy(const ParametryListy &p, const PlanStron &plan)
        : m_lista(p, plan, ListaPrzewozowa::Styl::Podglad)
    {
    }
    int IloscStron() const override { return m_lista.iloscStron(); }
    // Re-divides the list for the chosen printer's paper, so the page count can change once a
    // printer is picked.
    void naDrukarce(const QString &drukarka) override { m_lista.podziel(drukarka); }
    // An empty warning text means the division needs no warning and nothing is shown.
    void przedDrukiem(const QString &drukarka, int, int) override
    {
        const QString tekst = ostrzezenieListy(QStringLiteral("listę przewozową"), tytul(),
                                               drukarka, m_lista.podzial());
        if (!tekst.isEmpty())
            core::Komunikat(tekst, 2, 48);
    }
    int dodatekPionowy() const override { return 1250; }
    QString tytul() const override { return QStringLiteral("Lista przewozowa"); }
    void PDT(int Rec, core::CelPaintera &podglad) override
    {
        if (m_lista.PDT(Rec, podglad) == WynikStrony::Blad)
            core::Komunikat(QStringLiteral("Błąd podczas odczytu listy przewozowej.\r\r") +
                                core::liniaOpisuBledu(m_lista.blad()),
                            2, 16);
    }
    // Wydrukowano is set before the page is drawn, so it is set even when the page then fails; on
    // failure the reason goes to *blad, which must then point at a string.
    bool PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad) override
    {
        mainwindow::mainState().Wydrukowano = true;
        if (m_lista.PDT(Rec, drukarka, samaStrona) != WynikStrony::Blad)
            return true;
        *blad = m_lista.blad();
        return false;
    }

private:
    ListaPrzewozowa m_lista;
};

// Takes the list's inputs from the window's fields; pause and extra-page options come from the
// panel's boxes only when the panel exists, otherwise ParametryListy keeps its own defaults.
ParametryListy parametryListy(mainwindow::OknoGlowne &okno, int NrTa)
{
    ParametryListy p;
    p.NrTa = NrTa;
    p.dataWyjazdu = planning::T2(okno)->XPText2->text();
    p.dataNaglowka = routes::T3(okno)->XPText7->text();
    p.etykieta = routes::T3(okno)->XPText9->text();
    if (PanelWydruku *panel = PanelWydruku::z(okno)) {
        p.pauza = panel->XPCheck2->isChecked();
        p.stronyZ = panel->XPCheck3->isChecked();
    }
    return p;
}

// The label for the day wins over the vehicle's usual label whenever it is set.
QString etykietaPojazdu(const mainwindow::Pojazd &p)
{
    return p.etykietaDnia.isEmpty() ? p.etykieta : p.etykietaDnia;
}
} // namespace

// One shared instance; its callbacks are filled elsewhere, and the code here skips any that are
// empty.
DrukEtykiet &drukEtykiet()
{
    static DrukEtykiet d;
    return d;
}

// Parented to the window under a fixed object name so that z() can find it later.
PanelWydruku::PanelWydruku(mainwindow::OknoGlowne &okno) : QObject(&okno), m_okno(okno)
{
    setObjectName(QStringLiteral("PanelWydruku"));
    zbuduj();
}

// Direct children only, so a panel belongs to just this window; null when none exists yet, which
// podlaczDrukowanie relies on to create only one.
PanelWydruku *PanelWydruku::z(mainwindow::OknoGlowne &okno)
{
    return okno.findChild<PanelWydruku *>(QStringLiteral("PanelWydruku"),
                                          Qt::FindDirectChildrenOnly);
}

// Needs the route-order tab already built: all placement is in twips inside its Picture2.
void PanelWydruku::zbuduj()
{
    routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    QWidget *panel = t3.Picture2;
    using mainwindow::ustawGeometrieTwips;
    ustawGeometrieTwips(panel, QRectF(1530, 30, 8205, 2985));
    ustawGeometrieTwips(t3.Shape1, QRectF(30, 300, 8175, 1965));

    const QString podpisy[] = {QStringLiteral("Lista przewozowa:"),
                               QStringLiteral("Naklejki na bagaże:"),
                               QStringLiteral("Naklejki na paczki:")};
    // Left edges a little further left than designed: in the screen font the first caption
    // needed one pixel more than its box.
    const double lewe[] = {300, 195, 300};
    QRadioButton *opcje[] = {t3.XPOption1, t3.XPOption2, t3.XPOption3};
    // Each row's caption is stored in Label3 under key k+3 and carries the text, so the option
    // button's own text is cleared.
    for (int k = 0; k < 3; ++k) {
        auto *l = new QLabel(podpisy[k], panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(mainwindow::czcionkaOkna());
        mainwindow::nazwij(l, QStringLiteral("Label3(%1)").arg(k + 3),
                           QRectF(lewe[k], kWiersze[k], 1950 - lewe[k], 255));
        Label3.insert(k + 3, l);
        opcje[k]->setText(QString());
        ustawGeometrieTwips(opcje[k], QRectF(2010, kWiersze[k], 225, 255));
        ustawGeometrieTwips(t3.Label4.value(k), QRectF(2820, kWiersze[k], 5300, 255));
        // toggled fires both for the button turned off and the one turned on; only the newly
        // chosen one passes its 1-based number.
        connect(opcje[k], &QRadioButton::toggled, this, [this, k](bool wybrana) {
            if (wybrana)
                XPOption_Change(k + 1);
        });
    }
    Image24 = mainwindow::utworzIkone(panel, QStringLiteral("Image24"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("Podgląd wydruku"),
                                      QRectF(2250, kWiersze[0], 480, 360));
    XPButton12 = mainwindow::utworzPrzycisk(panel, QStringLiteral("XPButton12"),
                                            QStringLiteral("&Drukuj"), QRectF(4860, 390, 1575, 615));
    XPButton12->setFont(mainwindow::czcionkaOkna(12));
    XPButton12->setToolTip(QStringLiteral("Zaznaczone na drukarkę"));
    XPButton8 = mainwindow::utworzPrzycisk(panel, QStringLiteral("XPButton8"),
                                           QStringLiteral("&Publikuj"), QRectF(6480, 390, 1575, 615));
    XPButton8->setToolTip(QStringLiteral("Zaznaczone na internet"));

    // Builds one option box across the frame's width at the given top.
    const auto pole = [panel](const QString &nazwa, const QString &tekst, double top, bool tak) {
        auto *c = new QCheckBox(tekst, panel);
        c->setFont(mainwindow::czcionkaOkna());
        c->setChecked(tak);
        // Wide to the frame: in the screen font the longest caption needs more than its
        // designed 5355 twips and lost its last word.
        mainwindow::nazwij(c, nazwa, QRectF(2010, top, 6075, 255));
        return c;
    };
    XPCheck3 = pole(QStringLiteral("XPCheck3"),
                    QStringLiteral("Dodaj stronę z kolejnością obsługi paczek"), 2010, true);
    XPCheck2 = pole(QStringLiteral("XPCheck2"),
                    QStringLiteral("Komunikat przed drukowaniem kolejnej strony"), 2280, false);
    XPCheck1 = pole(QStringLiteral("XPCheck1"),
                    QStringLiteral("Komunikat przed drukowaniem dokumentów dla kolejnego auta"),
                    2550, true);

    connect(Image24, &QToolButton::clicked, this, &PanelWydruku::Image24_Click);
    connect(XPButton12, &QPushButton::clicked, this, &PanelWydruku::XPButton12_Click);
}

// With no option checked the result is 1, the passenger list.
int PanelWydruku::dokument() const
{
    const routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    return t3.XPOption3->isChecked() ? 3 : t3.XPOption2->isChecked() ? 2 : 1;
}

// Box 1 shows for lists and baggage labels, boxes 2 and 3 only for the list. qBound keeps an
// out-of-range number on row 1 or 3; for example 2 moves the icon to 1410.
void PanelWydruku::XPOption_Change(int ktory)
{
    if (const auto &wyp = mainwindow::rozszerzenia().WypGrid7)
        wyp(m_okno);
    XPCheck1->setVisible(ktory <= 2);
    XPCheck2->setVisible(ktory == 1);
    XPCheck3->setVisible(ktory == 1);
    QRectF g = mainwindow::geometriaTwips(Image24);
    g.moveTop(kWiersze[qBound(1, ktory, 3) - 1]);
    mainwindow::ustawGeometrieTwips(Image24, g);
}

// i is 1-based in TabAuta and must lie within it; WierszAuta is kept at i+1 because grid row
// WierszAuta-2 is the vehicle's row. Both departure and return vehicle ids become the vehicle's
// id.
void PanelWydruku::wybierzPojazd(int i)
{
    mainwindow::MainState &ms = mainwindow::mainState();
    const mainwindow::Pojazd &p = ms.TabAuta.at(i - 1);
    ms.WierszAuta = i + 1;
    routes::T3(m_okno)->XPText9->setText(etykietaPojazdu(p));
    routes::routesState().IDAutaWyjazd = routes::routesState().IDAutaPowrot = p.id;
    if (routes::PojazdyDniaTab *t = routes::PojazdyDniaTab::z(m_okno))
        t->listy().GridKolej();
}

void PanelWydruku::XPButton12_Click()
{
    QTableWidget *grid = routes::T3(m_okno)->Grid7;
    // Nothing happens while the vehicles' grid is hidden.
    if (grid->isHidden())
        return;
    mainwindow::MainState &ms = mainwindow::mainState();
    const int dok = dokument();
    // A run that would print nothing must not report a print: it says what to tick instead.
    if (const QString nic = nicDoDruku(ms.TabAuta, dok, ms.KolejnoscStron); !nic.isEmpty()) {
        core::Komunikat(nic, 2, 48);
        return;
    }
    // wybierzPojazd changes WierszAuta for each vehicle; the user's choice is restored after the
    // run.
    const int zapamietany = ms.WierszAuta;
    const int n = int(ms.TabAuta.size());
    bool blad = false;
    bool cokolwiek = false; // some vehicle printed a page
    // The size is checked again on every pass as well as n, so a list that shrinks during the run
    // is not read past its end.
    for (int i = 1; i <= n && i <= ms.TabAuta.size(); ++i) {
        // Taken by value, so changes to TabAuta during the pass leave p as it was.
        const mainwindow::Pojazd p = ms.TabAuta.at(i - 1);
        if (!maLadunek(p))
            continue;
        wybierzPojazd(i);
        // Cleared per vehicle so the question below and cokolwiek see only this vehicle's
        // printing.
        ms.Wydrukowano = false;
        bool ok = true;
        if (dok == 1) {
            ok = DrukujLista(parametryListy(m_okno, i));
        } else if (p.drukuj[0] > 0) {
            const auto &druk = dok == 2 ? drukEtykiet().DrukujBagaz : drukEtykiet().DrukujPaczka;
            if (druk)
                ok = druk();
        }
        cokolwiek = cokolwiek || ms.Wydrukowano;
        if (!ok) {
            // The document's own message named the printer and the reason; the run ends here.
            blad = true;
            break;
        }
        // The question comes only after a vehicle that printed; any answer but -1 ends the run
        // without an error.
        if (XPCheck1->isChecked() && ms.Wydrukowano &&
            core::Pytanie(QStringLiteral("Wydruk dla: ") + etykietaPojazdu(p).toUpper() +
                              QStringLiteral(" wkonany.") + kCr + kCr +
                              QStringLiteral("Naciśnij TAK aby kontynuować drukowanie.") + kCr +
                              QStringLiteral("Naciśnij NIE aby przerwać drukowanie."),
                          2, 128) != -1)
            break;
    }
    // After an error the document has already reported it, so neither closing message is shown.
    if (!blad && !cokolwiek) {
        // The ticked vehicles had nothing of the document: not a print to report.
        core::Komunikat(nicNieWydrukowano(dok, ms.KolejnoscStron), 2, 48);
    } else if (!blad) {
        const QString slowa[] = {QStringLiteral("LIST PRZEWOZOWYCH"),
                                 QStringLiteral("NAKLEJEK na BAGAŻ"),
                                 QStringLiteral("NAKLEJEK na PACZKI")};
        // dok is 1 to 3, so dok - 1 indexes the three words.
        core::Komunikat(QStringLiteral("Drukowanie ") + slowa[dok - 1] +
                            QStringLiteral(" zakończone."),
                        2, 64);
    }
    ms.WierszAuta = zapamietany;
    // Grid row is WierszAuta-2; the guard skips a selection before the first row or past the last.
    // NoUpdate moves the current cell without changing the selection.
    if (zapamietany >= 2 && zapamietany - 2 < grid->rowCount())
        grid->setCurrentCell(zapamietany - 2, 1, QItemSelectionModel::NoUpdate);
    if (const auto &klik = mainwindow::rozszerzenia().Grid7_Click)
        klik(m_okno);
}

// Each document needs some of the route grids visible: the list and parcel labels any of grids 8,
// 9, 15 and 16, baggage labels grid 8 or 15; otherwise the user is told there is nothing to print.
void PanelWydruku::Image24_Click()
{
    const routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    const bool s8 = !t3.Grid8->isHidden(), s9 = !t3.Grid9->isHidden();
    const bool s15 = !t3.Grid15->isHidden(), s16 = !t3.Grid16->isHidden();
    switch (dokument()) {
    case 1:
        if (s8 || s9 || s15 || s16) {
            mainwindow::MainState &ms = mainwindow::mainState();
            // Stages 1 and 2 carry the heading date, 3 and 4 the selected vehicle's return date;
            // value() yields a default vehicle's date when WierszAuta-2 is outside TabAuta.
            ms.TabEtapy[1].dataWydruku = ms.TabEtapy[2].dataWydruku = t3.XPText7->text();
            const QString powrot = ms.TabAuta.value(ms.WierszAuta - 2).dataPowrotu;
            ms.TabEtapy[3].dataWydruku = ms.TabEtapy[4].dataWydruku = powrot;
            DrukWyjazd(m_okno);
            return;
        }
        break;
    case 2:
        if (s8 || s15) {
            if (drukEtykiet().DrukBagaz)
                drukEtykiet().DrukBagaz(m_okno);
            return;
        }
        break;
    default:
        if (s8 || s9 || s15 || s16) {
            if (drukEtykiet().DrukNaklejkiPaczka)
                drukEtykiet().DrukNaklejkiPaczka(m_okno);
            return;
        }
        break;
    }
    core::Komunikat(QStringLiteral("Brak danych do drukowania - Przerywam!"), 2, 16);
}

void DrukWyjazd(mainwindow::OknoGlowne &okno)
{
    // WierszAuta - 1 equals the index i that wybierzPojazd was given, the same number the print
    // run passes to parametryListy.
    const int NrTa = mainwindow::mainState().WierszAuta - 1;
    const ParametryListy p = parametryListy(okno, NrTa);
    QString blad;
    const PlanStron plan = ObliczPlanStron(p, false, &blad);
    // A failed plan is reported, but the preview still opens with whatever plan was computed.
    if (!blad.isEmpty())
        core::Komunikat(QStringLiteral("Błąd podczas odczytu listy przewozowej.\r\r") +
                            core::liniaOpisuBledu(blad),
                        2, 16);
    DokumentListy lista(p, plan);
    PodgladWydruku podglad(lista, &okno);
    podglad.setObjectName(QStringLiteral("DrukWyjazd"));
    core::dialogHost().showDialog(podglad);
}

// Wraps the existing builder of the route-order tab so that it runs first and the panel is then
// added once, since z() finds a panel already present.
void podlaczDrukowanie(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    auto zbuduj = r.ZbudujKolejnoscTab;
    r.ZbudujKolejnoscTab = [zbuduj](OknoGlowne &t) {
        if (zbuduj)
            zbuduj(t);
        if (!PanelWydruku::z(t))
            new PanelWydruku(t);
    };
    r.DrukListaWyjazd = [](OknoGlowne &t) { DrukListaWyjazd(t); };
}

} // namespace printing
