/*
 * The transfers register window: the constructor builds the grid, the date boxes with their
 * calendar icons, the reset and copy icons and the register button, then fills the grid at once.
 * WypPrzelewy is the only refill path. It loads the transfers within m_od and m_do, keeps each
 * row's booking in m_id in grid order, and restores the remembered row. The icon handlers change
 * the bounds and refill. XPButton1_Click confirms, registers the payment for the current row's
 * booking, then refills whatever the outcome.
 */
#include "reports/PrzelewyForm.h"

#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "reports/Schowek.h"
#include "reports/SiatkaRaportu.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace reports
{

PrzelewyForm::PrzelewyForm(mainwindow::OknoGlowne *okno)
    : OknoRaportu(okno, QStringLiteral("PrzelewyForm"), QStringLiteral("Rejetracja przelewów"),
                  10965, 5865)
{
    S1 = ramka(this, QStringLiteral("S1"));
    core::setTwipsGeometry(S1, 30, 30, 10905, 5415);
    Grid1 = new SiatkaRaportu(this, QStringLiteral("Grid1"), 7);
    core::setTwipsGeometry(Grid1, 45, 45, 10875, 5385);
    Grid1->model()->ustawStalaKolumne(true);
    // Seven titles here and seven widths below match the seven columns the grid was created with.
    Grid1->model()->ustawTytuly({QStringLiteral("Lp"), QStringLiteral("Data"),
                                 QStringLiteral("Nazwisko i imię"), QStringLiteral("Telefon"),
                                 QStringLiteral("Kwota"), QStringLiteral("Auto"),
                                 QStringLiteral("Uwagi")});
    Grid1->model()->ustawWyrownanie(6, Qt::AlignLeft);
    Grid1->horizontalHeader()->show();
    Grid1->ustawZakresPodswietlenia(1, 6);
    Grid1->ustawSzerokosci({500, 1100, 3000, 2000, 1000, 1000, 2000});

    napis(QStringLiteral("Label1"), QStringLiteral("Filtr daty od:"), 60, 5535);
    XPText1 = poleDaty(QStringLiteral("XPText1"), 1320, 5505, false);
    Image7 = ikonaKalendarza(QStringLiteral("Image7"), 2385, 5490, QStringLiteral("Wskaż datę"),
                             345);
    napis(QStringLiteral("Label2"), QStringLiteral("do:"), 2850, 5535);
    XPText2 = poleDaty(QStringLiteral("XPText2"), 3210, 5505, false);
    Image1 = ikonaKalendarza(QStringLiteral("Image1"), 4275, 5490, QStringLiteral("Wskaż datę"),
                             345);
    // The reset icon is built directly rather than through a helper, and it ends up with no
    // tooltip.
    Image2 = mainwindow::utworzIkone(this, QStringLiteral("Image2"), QStyle::SP_DialogResetButton,
                                     QString(), QRectF(4755, 5490, 345, 345));
    Image2->setToolTip(QString());
    Image3 = ikonaKopiowania(QStringLiteral("Image3"), 5250, 5535);
    XPButton1 = new QPushButton(QStringLiteral("Zarejestruj wpłatę"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    // With auto-default off, Enter in a date box does not press the register button.
    XPButton1->setAutoDefault(false);
    core::setTwipsGeometry(XPButton1, 8760, 5475, 2175, 375);

    connect(Grid1, &SiatkaRaportu::klikniecie, this, &PrzelewyForm::Grid1_Click);
    connect(Image7, &QToolButton::clicked, this, &PrzelewyForm::Image7_Click);
    connect(Image1, &QToolButton::clicked, this, &PrzelewyForm::Image1_Click);
    connect(Image2, &QToolButton::clicked, this, &PrzelewyForm::Image2_Click);
    connect(Image3, &QToolButton::clicked, this, &PrzelewyForm::Image3_Click);
    connect(XPButton1, &QPushButton::clicked, this, &PrzelewyForm::XPButton1_Click);

    ustawPozycje();
    WypPrzelewy();
}

void PrzelewyForm::WypPrzelewy()
{
    // The grid stays hidden while loading, and the wait cursor is restored before any message box
    // appears.
    Grid1->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QVector<Przelew> przelewy;
    const BladBazy b = wczytajPrzelewy(core::ConBaza(), zapytaniePrzelewow(m_od, m_do), przelewy);
    QApplication::restoreOverrideCursor();
    if (!b.ok) {
        core::Komunikat(lists::tekstBledu(b), 0, 16);
        // After a load error the grid is shown empty rather than keeping the old rows.
        przelewy.clear();
    }
    QVector<WierszRaportu> wiersze;
    wiersze.reserve(przelewy.size());
    m_id.clear();
    m_id.reserve(przelewy.size());
    // m_id is built in the same order as the rows, so m_id[r] is the booking of grid row r; each
    // row is moved out because przelewy is discarded afterwards.
    for (Przelew &p : przelewy) {
        m_id.append(p.id);
        wiersze.append(std::move(p.wiersz));
    }
    Grid1->model()->ustaw(std::move(wiersze));
    Grid1->show();
    // The remembered row counts from 1 and is capped at the row count: remembered 7 with 5 rows
    // selects index 4. An empty list gives 0, so nothing is selected.
    const int wiersz = qMin(m_zapamietanyWiersz, int(m_id.size()));
    if (wiersz >= 1) {
        Grid1->wybierzWiersz(wiersz - 1);
        // Grid1_Click stores the row again from the grid's actual current row.
        Grid1_Click();
    }
}

void PrzelewyForm::Grid1_Click()
{
    const int r = Grid1->biezacyWiersz();
    // With no rows or no current row, the remembered row keeps its value for the next refill.
    if (m_id.isEmpty() || r < 0)
        return;
    m_zapamietanyWiersz = r + 1;
    Grid1->wybierzWiersz(r);
}

void PrzelewyForm::filtrDaty(QLineEdit *pole, QToolButton *ikona, bool dolna)
{
    // The calendar opens at the icon's top-right corner, in twips from the window's outer
    // top-left.
    const QPoint okno = core::rectToTwips(frameGeometry()).topLeft();
    const QRect i = core::rectToTwips(ikona->geometry());
    // Cancelling the calendar leaves the bounds and the grid unchanged.
    if (!core::WybierzDate(pole, dolna ? QStringLiteral("Od daty") : QStringLiteral("Do daty"),
                           okno + i.topLeft() + QPoint(i.width(), 0)))
        return;
    // The other box applies too when its text reads as a date, as that date.
    m_od = granicaDaty(XPText1->text());
    m_do = granicaDaty(XPText2->text());
    WypPrzelewy();
}

void PrzelewyForm::Image7_Click()
{
    filtrDaty(XPText1, Image7, true);
}

void PrzelewyForm::Image1_Click()
{
    filtrDaty(XPText2, Image1, false);
}

void PrzelewyForm::Image2_Click()
{
    // Only the bounds are cleared; the two boxes keep their text, and the next calendar choice
    // reads both boxes again.
    m_od.clear();
    m_do.clear();
    WypPrzelewy();
}

void PrzelewyForm::Image3_Click()
{
    kopiujDoSchowka(*Grid1->model());
}

void PrzelewyForm::XPButton1_Click()
{
    const int r = Grid1->biezacyWiersz();
    // Checking r against m_id's size keeps the booking lookup inside m_id.
    if (m_id.isEmpty() || r < 0 || r >= m_id.size())
        return;
    const ModelRaportu *m = Grid1->model();
    // The question shows the name (column 2) and amount (column 4) texts. Only a result of -1 from
    // Pytanie goes on; any other result returns without writing.
    if (core::Pytanie(QStringLiteral("Czy zarejestrować wpłatę dla: ") + m->tekst(r, 2) +
                      QStringLiteral(" w kwocie: ") + m->tekst(r, 4)) != -1)
        return;
    BladBazy b;
    // b is reported only in the Blad case.
    switch (zarejestrujWplate(core::ConBaza(), m_id.at(r), &b)) {
    case WynikWplaty::Zapisano:
        break;
    case WynikWplaty::JuzNieOczekuje:
        core::Komunikat(QStringLiteral("Ten wyjazd nie oczekuje już na przelew - wpłaty nie "
                                       "zarejestrowano.") +
                            QChar(13) + QStringLiteral("Lista zostanie odświeżona."),
                        2, 48);
        break;
    case WynikWplaty::Blad:
        core::Komunikat(QStringLiteral("Wpłaty nie zarejestrowano.") + QChar(13) +
                            lists::tekstBledu(b),
                        0, 16);
        break;
    }
    // The grid is refilled after every outcome, so a booking that no longer awaits a transfer
    // drops out of the list.
    WypPrzelewy();
}

void pokazPrzelewyForm(mainwindow::OknoGlowne &okno)
{
    // The window lives on the stack and exec runs it modally, so it is destroyed when it closes.
    PrzelewyForm p(&okno);
    p.exec();
}

} // namespace reports
