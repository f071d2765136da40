/*
 * Runs the exchange-rates dialog and holds the helpers that both rate windows use to read, show
 * and apply three foreign rates (EU, GBP, CHF). The constructor lays out labels and boxes in
 * twips, installs the dialog as an event filter on every child, resets WynikOK, places the window
 * and fills the boxes from the first settings row. "Przelicz" goes through przeliczZPol, which
 * parses the boxes and then calls Przelicz with today's date while the main window's progress bar
 * advances. On success cmdOK_Click sets m_przeliczono and accepts; pokazWalutyForm checks the
 * options password first and reports that flag.
 */
#include "dictionaries/WalutyForm.h"

#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/HasloForm.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "dictionaries/DictionaryForm.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Slowniki.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>

#include <algorithm>

namespace dictionaries
{

namespace
{

// l, t and w are left, top and width in twips; every label is 315 twips tall.
QLabel *etykieta(QWidget *rodzic, const char *nazwa, const QString &tekst, int l, int t, int w)
{
    auto *lab = new QLabel(tekst, rodzic);
    lab->setObjectName(QString::fromLatin1(nazwa));
    core::setTwipsGeometry(lab, l, t, w, 315);
    return lab;
}

// Only the top differs between boxes: each stands at left 1740 and is 705 by 315 twips, and its
// starting length limit is kZnakowKursu, which pokazKurs may raise.
QLineEdit *poleKursu(QWidget *rodzic, const char *nazwa, int t)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(kZnakowKursu);
    e->setAlignment(Qt::AlignCenter);
    core::setTwipsGeometry(e, 1740, t, 705, 315);
    return e;
}

} // namespace

NazwyPolKursow polaWalutyForm()
{
    return {QStringLiteral("Aktualny kurs EU"), QStringLiteral("Aktualny kurs GBP"),
            QStringLiteral("Aktualny kurs CHF")};
}

NazwyPolKursow polaUstawien()
{
    return {QStringLiteral("Koszt EU"), QStringLiteral("Koszt GBP"), QStringLiteral("Koszt CHF")};
}

// kursWpisany alone decides validity; any state other than Kurs shows k.blad and puts the focus
// back on the box, so nothing is changed until the operator corrects it.
std::optional<double> kursZPola(QLineEdit *pole, const QString &nazwa)
{
    const KursWpisany k = kursWpisany(pole->text(), nazwa);
    if (k.stan == StanKursu::Kurs)
        return k.kurs;
    core::dialogHost().beep();
    core::Komunikat(k.blad, 2, 0);
    pole->setFocus();
    return std::nullopt;
}

void pokazKurs(QLineEdit *pole, const QVariant &kurs)
{
    const QString tekst = tekstKursu(kurs);
    // A value the rule refuses may be longer; it is shown whole all the same.
    pole->setMaxLength(std::max(kZnakowKursu, int(tekst.size())));
    pole->setText(tekst);
}

// Any code other than "GBP" or "CHF", an empty one included, puts the focus on the EU box.
void odrzucKurs(const QString &blad, const QString &kod, QLineEdit *eu, QLineEdit *gbp,
                QLineEdit *chf)
{
    core::dialogHost().beep();
    core::Komunikat(blad, 2, 0);
    (kod == QLatin1String("GBP") ? gbp : kod == QLatin1String("CHF") ? chf : eu)->setFocus();
}

bool przeliczZPol(QLineEdit *eu, QLineEdit *gbp, QLineEdit *chf, const NazwyPolKursow &nazwy,
                  QProgressBar *pasek)
{
    KursyWalut kursy;
    // The boxes are read in the order EU, GBP, CHF and the first invalid one stops the run, so
    // with several bad boxes only the first in that order is reported, and the database is not
    // touched until all three parse.
    const std::optional<double> e = kursZPola(eu, nazwy.EU);
    if (!e)
        return false;
    const std::optional<double> g = kursZPola(gbp, nazwy.GBP);
    if (!g)
        return false;
    const std::optional<double> c = kursZPola(chf, nazwy.CHF);
    if (!c)
        return false;
    kursy.EU = *e;
    kursy.GBP = *g;
    kursy.CHF = *c;

    // The date is taken once, so the date given to Przelicz and the date in the closing message
    // agree even if the run crosses midnight.
    const QDate dzis = core::today();
    if (pasek) {
        pasek->setValue(0);
        pasek->show();
    }
    // The callback repaints the bar and processes events while excluding user input, so the window
    // stays drawn during a long run but clicks and keys are not handled in the middle of the
    // re-pricing.
    const WynikPrzeliczenia wynik = Przelicz(core::ConBaza(), kursy, dzis, [pasek](int procent) {
        if (pasek)
            pasek->setValue(procent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (pasek)
        pasek->hide();

    // A refused rate is checked before ok, so it is reported as a typed error with the focus on
    // its box rather than as a general failure.
    if (!wynik.kursOdrzucony.isEmpty()) {
        odrzucKurs(wynik.blad, wynik.kursOdrzucony, eu, gbp, chf);
        return false;
    }
    if (!wynik.ok) {
        // QChar(13) starts the second line of the message, which carries wynik.blad.
        core::Komunikat(QStringLiteral("Przeliczanie kosztów nie powiodło się - nic nie zostało "
                                       "zmienione.") +
                            QChar(13) + wynik.blad,
                        2, 16);
        return false;
    }
    core::Komunikat(QStringLiteral("Przeliczanie kosztów wyjazdów w walutach obcych zakończone.") +
                        QChar(13) + QStringLiteral("Od dnia ") +
                        dzis.toString(core::state().FormatDaty) +
                        QStringLiteral(" obowiązują nowe stawki."),
                    2, 64);
    return true;
}

// Only the first settings row by ID is used; with no rows an empty record is read, and its missing
// fields give invalid QVariants to pokazKurs.
void wypelnijKursy(QLineEdit *eu, QLineEdit *gbp, QLineEdit *chf)
{
    const QVector<QSqlRecord> ustawienia =
        wczytajListe(QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID"));
    const QSqlRecord r = ustawienia.isEmpty() ? QSqlRecord() : ustawienia.first();
    pokazKurs(eu, r.value(QStringLiteral("EU")));
    pokazKurs(gbp, r.value(QStringLiteral("GBP")));
    pokazKurs(chf, r.value(QStringLiteral("CHF")));
}

// Walks from widget up through its parents and searches each one's top-level window for a child
// named ProgBarXP3, so the dialog's own window is searched before the main window.
QProgressBar *pasekGlowny(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *p = w->window()->findChild<QProgressBar *>(QStringLiteral("ProgBarXP3")))
            return p;
    return nullptr;
}

// CustomizeWindowHint with only the title and close hints leaves the tool window with no minimise
// or maximise buttons.
WalutyForm::WalutyForm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WalutyForm"));
    setWindowTitle(QStringLiteral("Kues walut"));
    setFont(czcionkaOkna());
    setFixedSize(core::twipsSize(3150, 1860));

    const NazwyPolKursow nazwy = polaWalutyForm();
    Label1 = etykieta(this, "Label1", nazwy.EU + QLatin1Char(':'), 90, 120, 1620);
    Label2 = etykieta(this, "Label2", nazwy.GBP + QLatin1Char(':'), 90, 495, 1620);
    Label3 = etykieta(this, "Label3", nazwy.CHF + QLatin1Char(':'), 90, 870, 1620);
    for (QLabel *l : {Label1, Label2, Label3})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    XPText6 = poleKursu(this, "XPText6", 120);
    XPText7 = poleKursu(this, "XPText7", 495);
    XPText8 = poleKursu(this, "XPText8", 870);
    Label4 = etykieta(this, "Label4", QStringLiteral("[PLN]"), 2505, 120, 600);
    Label5 = etykieta(this, "Label5", QStringLiteral("[PLN]"), 2505, 495, 600);
    Label6 = etykieta(this, "Label6", QStringLiteral("[PLN]"), 2505, 870, 600);

    cmdOK = new QPushButton(QStringLiteral("Przelicz"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    core::setTwipsGeometry(cmdOK, 150, 1320, 1350, 405);
    cmdCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    core::setTwipsGeometry(cmdCancel, 1650, 1320, 1350, 405);
    // With auto-default off, focus never makes a button the default, so Return cannot accept
    // through QDialog; eventFilter and keyPressEvent decide what Return does.
    for (QPushButton *b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &WalutyForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &WalutyForm::cmdCancel_Click);

    // The window sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Load.
    core::state().WynikOK = 0;
    // The window is placed before the boxes are filled; neither step depends on the other.
    ustawPozycje();
    wypelnijKursy(XPText6, XPText7, XPText8);
}

void WalutyForm::ustawPozycje()
{
    // Over the lists of the main window's third tab, unless the windows open centred.
    const core::CoreState &s = core::state();
    // The positioning callback in the shared state is used only when it is set and there is no
    // second monitor. Otherwise the window is centred on the primary screen: for a 1920×1080
    // screen at 0,0 and a 210×124 window, move(855, 478).
    if (s.UstawPozycjeOknaWaluty && !s.JestDrugiMonitor) {
        s.UstawPozycjeOknaWaluty(this);
        return;
    }
    if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

// A failed or refused run returns early, leaving the dialog open with the focus where przeliczZPol
// put it.
void WalutyForm::cmdOK_Click()
{
    if (!przeliczZPol(XPText6, XPText7, XPText8, polaWalutyForm(), pasekGlowny(this)))
        return;
    m_przeliczono = true;
    accept();
}

void WalutyForm::cmdCancel_Click()
{
    reject();
}

// The filter is installed only on the children that exist when the constructor runs. Escape
// cancels from any of them; Return or Enter acts only on the two buttons; every other key goes on
// to normal handling.
bool WalutyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cmdOK) {
                cmdOK_Click();
                return true;
            }
            if (watched == cmdCancel) {
                cmdCancel_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// This handler sees keys that no child consumed, such as Return from a line edit. Swallowing
// Return and Enter here keeps QDialog from accepting without a re-pricing.
void WalutyForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// When the password check fails, no window is shown and the result is false. The dialog lives on
// the stack, so the flag is read after exec returns and before the dialog is destroyed.
bool pokazWalutyForm(QWidget *parent)
{
    if (!core::SprawdzHasloOpcji())
        return false;
    WalutyForm okno(parent);
    okno.exec();
    return okno.przeliczono();
}

} // namespace dictionaries
