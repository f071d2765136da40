/*
 * Publishes the day's route page of each vehicle. The publish button checks the tab's date, the
 * vehicle table, the ticks and the server account. It then walks the vehicles in order, and for
 * each one picked by doPublikacji it lays out and draws the route picture as GIF, uploads it,
 * writes the HTML page and uploads that too. The walk stops at the first failure. A progress bar
 * and a disabled window cover the run, and afterwards the vehicle row that was current is
 * restored. podlaczPublikowanie hooks one publisher into each main window when its stop-order tab
 * is built.
 */
#include "publishing/Publikowanie.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/Utils.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"
#include "printing/PanelWydruku.h"
#include "printing/Zaznaczenia.h"
#include "publishing/ObrazTrasy.h"
#include "publishing/PublishingState.h"
#include "publishing/StronaTrasy.h"
#include "publishing/WysylanieFtp.h"
#include "publishing/ZapisGif.h"
#include "routes/ListyPrzystankow.h"
#include "routes/PojazdyDniaTab.h"
#include "routes/RoutesState.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace publishing
{

namespace
{

void bladStrony(const QString &nazwa)
{
    core::Komunikat(QStringLiteral("Błąd tworzenia strony internetowej dla: ") + nazwa, 2, 16);
}

} // namespace

// Layout, drawing and saving run in that order, and the first failure's reason becomes the error;
// blad may be null when the caller wants no reason.
bool utworzObrazGif(const DaneObrazu &dane, const QString &plik, QString *blad)
{
    const ObrazTrasy obraz = ulozObrazTrasy(dane);
    QString opis = obraz.blad;
    if (opis.isEmpty()) {
        const QImage img = narysujObrazTrasy(obraz);
        if (img.isNull())
            opis = QStringLiteral("a picture %1 twips high cannot be drawn as GIF")
                       .arg(obraz.wysokosc);
        else if (zapiszGif(img, plik, &opis))
            return true;
    }
    // A stale picture must never be published in place of this one.
    QFile::remove(plik);
    if (blad)
        *blad = opis;
    return false;
}

bool DrukujListaGif(mainwindow::OknoGlowne &okno, const QString &NazwaGif, int NrTa)
{
    const mainwindow::MainState &ms = mainwindow::mainState();
    const routes::RoutesState &rs = routes::routesState();
    DaneObrazu d;
    d.podpis = routes::T3(okno)->XPText9->text();
    d.dataWyjazdu = planning::T2(okno)->XPText2->text();
    d.dataKolejnosci = routes::T3(okno)->XPText7->text();
    // NrTa is 1-based; a number past the table gives a default vehicle and so an empty return
    // date.
    d.dataPowrotu = ms.TabAuta.value(NrTa - 1).dataPowrotu;
    d.idWyjazd = rs.IDAutaWyjazd;
    d.idPowrot = rs.IDAutaPowrot;
    // Without the print panel, the parcel-order page stays on by default.
    if (printing::PanelWydruku *panel = printing::PanelWydruku::z(okno))
        d.stronyZ = panel->XPCheck3->isChecked();

    // The pages folder is created before the GIF is written into it.
    QDir().mkpath(katalogStron());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString blad;
    const bool ok =
        utworzObrazGif(d, QDir(katalogStron()).filePath(NazwaGif + QStringLiteral(".gif")), &blad);
    QApplication::restoreOverrideCursor();
    if (!ok)
        bladStrony(NazwaGif);
    return ok;
}

// The window owns the publisher, and the object name is what z() finds it by.
Publikowanie::Publikowanie(mainwindow::OknoGlowne &okno) : QObject(&okno), m_okno(okno)
{
    setObjectName(QStringLiteral("Publikowanie"));
    // In the panel's title bar, where it covers nothing the operator needs during the run.
    ProgBarXP1 = new QProgressBar(routes::T3(okno)->Picture2);
    ProgBarXP1->setTextVisible(false);
    mainwindow::nazwij(ProgBarXP1, QStringLiteral("ProgBarXP1"), QRectF(3000, 45, 4700, 225));
    ProgBarXP1->hide();
}

Publikowanie *Publikowanie::z(mainwindow::OknoGlowne &okno)
{
    // Null when this window has no publisher yet; only direct children are searched.
    return okno.findChild<Publikowanie *>(QStringLiteral("Publikowanie"),
                                          Qt::FindDirectChildrenOnly);
}

bool Publikowanie::publikujPojazd(int i, const QString &nazwa)
{
    mainwindow::MainState &ms = mainwindow::mainState();
    routes::RoutesState &rs = routes::routesState();
    // Both departure and return select the same vehicle's id, which the picture's queries read.
    rs.IDAutaWyjazd = rs.IDAutaPowrot = ms.TabAuta.at(i - 1).id;
    // The stop lists run GridKolej before the picture is laid out, since the picture reads the
    // stage table they leave.
    if (routes::ListyPrzystankow *listy = routes::ListyPrzystankow::z(m_okno))
        listy->GridKolej();
    if (!DrukujListaGif(m_okno, nazwa, i))
        return false;
    // The picture is uploaded before the page is written.
    if (!SendGif(nazwa + QStringLiteral(".gif")))
        return false;
    if (!CreateHTML(nazwa)) {
        bladStrony(nazwa);
        return false;
    }
    return SendGif(nazwa + QStringLiteral(".html"));
}

void Publikowanie::XPButton8_Click()
{
    QTableWidget *grid = routes::T3(m_okno)->Grid7;
    // A hidden vehicle grid means the tab is not in use, so the click does nothing.
    if (grid->isHidden())
        return;
    mainwindow::MainState &ms = mainwindow::mainState();
    // Without the tab's date every vehicle would get a page without departures, under its real
    // page name: the live pages of the whole fleet would be replaced by empty ones.
    if (!core::czyData(routes::T3(m_okno)->XPText7->text())) {
        core::Komunikat(QStringLiteral("Nie wskazano daty wyjazdu - nic nie opublikowano.\r"
                                       "Wskaż datę wyjazdu i naciśnij Publikuj ponownie."),
                        2, 48);
        return;
    }
    if (ms.TabAuta.isEmpty()) {
        core::Komunikat(QStringLiteral("Brak pojazdów do publikowania - nic nie opublikowano."), 2,
                        48);
        return;
    }
    // A run that would skip every vehicle must not report a publishing: it says what to tick.
    const printing::PanelWydruku *panel = printing::PanelWydruku::z(m_okno);
    if (const QString nic = printing::nicDoPublikacji(ms.TabAuta, panel ? panel->dokument() : 1,
                                                      ms.KolejnoscStron);
        !nic.isEmpty()) {
        core::Komunikat(nic, 2, 48);
        return;
    }
    // Without a usable server every upload would fail alike: one message before anything is
    // drawn, naming the setting to fill in.
    if (const QString brak = brakWKoncie(kontoZUstawien()); !brak.isEmpty()) {
        core::Komunikat(brak, 2, 48);
        return;
    }
    // The count is fixed at the start. The loop also stops if TabAuta becomes shorter during the
    // run.
    const int n = int(ms.TabAuta.size());
    ProgBarXP1->setRange(0, qMax(1, n));
    ProgBarXP1->setValue(0);
    ProgBarXP1->show();
    m_okno.setEnabled(false);
    // WierszAuta is kept two above the grid row (row 0 is WierszAuta 2), as the restore below
    // relies on.
    const int zapamietany = ms.WierszAuta;
    // The failure flag lives in the shared publishing state, so other code can read the run's
    // outcome.
    bool &blad = publishingState().BladPublikowania;
    blad = false;

    for (int i = 1; i <= n && i <= ms.TabAuta.size(); ++i) {
        const mainwindow::Pojazd p = ms.TabAuta.at(i - 1);
        ms.WierszAuta = i + 1;
        // The picture's caption prefers the day's label, while the page name below keeps the
        // vehicle's own.
        routes::T3(m_okno)->XPText9->setText(p.etykietaDnia.isEmpty() ? p.etykieta : p.etykietaDnia);
        // The page is named after the vehicle, never after its driver of the day.
        const QString nazwa = mainwindow::nazwaStronyTrasy(p.etykieta);
        // Skipped vehicles still advance the bar, so it reaches n at the end.
        ProgBarXP1->setValue(i);
        if (!printing::doPublikacji(p))
            continue;
        if (!publikujPojazd(i, nazwa)) {
            blad = true;
            break;
        }
    }

    ProgBarXP1->hide();
    m_okno.setEnabled(true);
    if (blad)
        core::Komunikat(QStringLiteral("Publikowanie zakończone niepowodzeniem!"), 2, 16);
    else
        core::Komunikat(QStringLiteral("Publikowanie zakończone."), 2, 64);

    ms.WierszAuta = zapamietany;
    // The row is made current again without changing the selection; a remembered value under 2 or
    // past the grid is left as it is.
    if (zapamietany >= 2 && zapamietany - 2 < grid->rowCount())
        grid->setCurrentCell(zapamietany - 2, 1, QItemSelectionModel::NoUpdate);
    // The grid's click hook runs again for the restored row.
    if (const auto &klik = mainwindow::rozszerzenia().Grid7_Click)
        klik(m_okno);
}

void podlaczPublikowanie(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    auto zbuduj = r.ZbudujKolejnoscTab;
    // The builder the hooks held before is kept and runs first, so other extensions still build
    // their parts.
    r.ZbudujKolejnoscTab = [zbuduj](OknoGlowne &t) {
        if (zbuduj)
            zbuduj(t);
        printing::PanelWydruku *panel = printing::PanelWydruku::z(t);
        // The publisher needs the print panel's button, and a rebuild of the same window must not
        // add a second one with a second connection.
        if (!panel || Publikowanie::z(t))
            return;
        auto *run = new Publikowanie(t);
        QObject::connect(panel->XPButton8, &QPushButton::clicked, run,
                         &Publikowanie::XPButton8_Click);
    };
}

} // namespace publishing
