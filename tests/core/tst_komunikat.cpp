/*
 * Exercises the message and question dialogs at three levels. The first is pure helpers: icon
 * choice from a numeric code, sentence wrapping, twip layout and the too-wide check. The second is
 * the Komunikat and Pytanie calls against a scripted host that records each MessageRequest and
 * hands back queued answers. The third is the real KomUwagaFrm window driven by keystrokes. Window
 * tests build a request with wiadomosc, pass it to ustaw before showing, then read uklad, wynik
 * and the child widgets. The shared state() is reset before every test function, and the last two
 * tests answer a real modal window from a polling timer that gdyOknoOtwarte sets up before the
 * call that opens it.
 */
#include "ScriptedDialogHost.h"

#include "core/CoreState.h"
#include "core/KomUwagaFrm.h"
#include "core/Komunikat.h"
#include "core/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace core;

// Registers the layout struct with the meta-type system so layout_data can use it as a column type
// read back with QFETCH.
Q_DECLARE_METATYPE(core::UkladKomunikatu)

namespace
{

// Builds a request matching the defaults that komunikatBuildsRequest and pytanieBuildsRequest
// expect: icon 128 for a question, 16 otherwise, and the "UWAGA !!!" caption. Every other field
// keeps MessageRequest's initial value.
MessageRequest wiadomosc(const QString &text, bool question = false, bool showCheck = false)
{
    MessageRequest r;
    r.text = text;
    r.icon = question ? 128 : 16;
    r.caption = QStringLiteral("UWAGA !!!");
    r.question = question;
    r.showCheck = showCheck;
    return r;
}

// Compares the pictures as images, pixel by pixel, so two labels showing the same picture from
// different pixmap objects still count as equal. Both labels must be non-null.
bool takiSamObraz(const QLabel *a, const QLabel *b)
{
    return a->pixmap().toImage() == b->pixmap().toImage();
}

// Sends a key where a user's key would go: the widget that has the focus.
void klawisz(KomUwagaFrm &okno, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // Falls back to the window itself when no widget has focus, for example when the window is not
    // active.
    QWidget *cel = QApplication::focusWidget();
    QTest::keyClick(cel ? cel : &okno, key, mod);
}

// Runs `akcja` on the message window as soon as a modal one is open; closes it by its close box
// after a few seconds in any case, so a fault cannot leave the test waiting.
void gdyOknoOtwarte(std::function<void(KomUwagaFrm *)> akcja)
{
    // The timer has no parent, so in either branch it is stopped and removed with deleteLater. The
    // elapsed-time clock is shared so the lambda's copy keeps it alive after this function
    // returns.
    auto *zegar = new QTimer;
    auto start = std::make_shared<QElapsedTimer>();
    start->start();
    QObject::connect(zegar, &QTimer::timeout, [zegar, start, akcja]() {
        // Polling is needed because callers set this up before the call that opens the window, and
        // they read the results straight after that call returns.
        auto *okno = qobject_cast<KomUwagaFrm *>(QApplication::activeModalWidget());
        // The visibility check skips a modal window that exists but is not shown yet.
        if (okno && okno->isVisible()) {
            zegar->stop();
            zegar->deleteLater();
            akcja(okno);
        } else if (start->elapsed() > 5000) {
            // After 5 s, closing every KomUwagaFrm ends the wait; akcja never ran, so the test's
            // own checks then fail instead of hanging.
            zegar->stop();
            zegar->deleteLater();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<KomUwagaFrm *>(w))
                    w->close();
        }
    });
    zegar->start(10);
}

} // namespace

// Each private slot is a test function. QtTest runs a name_data slot first to fill the rows that
// the matching slot reads with QFETCH.
class TestKomunikat : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so no test starts from state another one left
    // behind.
    void init() { resetState(); }

    void ikonaDlaKodu_data();
    void ikonaDlaKodu();
    void komunikatBuildsRequest();
    void pytanieBuildsRequest();
    void answerSetsState_data();
    void answerSetsState();
    void answerIsClearedBeforeShowing();
    void wrapText_data();
    void wrapText();
    void layout_data();
    void layout();
    void widthThreshold_data();
    void widthThreshold();

    void windowMessageLayout();
    void windowQuestionLayout();
    void windowIconAndCaption_data();
    void windowIconAndCaption();
    void windowFontsColourAlignment();
    void windowOwnLineBreaks();
    void windowWrapsTooWideText();
    void windowKeys_data();
    void windowKeys();
    void windowCloseBox();

    void hostShowsAboveMapOnSharedScreen_data();
    void hostShowsAboveMapOnSharedScreen();
    void hostCarriesOnWhenMapFails();
};

// Codes fall into ranges, with each boundary tested from both sides. Anything below 32, including
// negatives and 0, gives the error icon; 32 to 63 gives warning; 64 to 127 gives information; 128
// and up gives question.
void TestKomunikat::ikonaDlaKodu_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("ikona");
    QTest::newRow("negative") << -5 << int(IkonaBledu);
    QTest::newRow("0") << 0 << int(IkonaBledu);
    QTest::newRow("16") << 16 << int(IkonaBledu);
    QTest::newRow("31") << 31 << int(IkonaBledu);
    QTest::newRow("32") << 32 << int(IkonaOstrzezenia);
    QTest::newRow("63") << 63 << int(IkonaOstrzezenia);
    QTest::newRow("64") << 64 << int(IkonaInformacji);
    QTest::newRow("127") << 127 << int(IkonaInformacji);
    QTest::newRow("128") << 128 << int(IkonaPytania);
    QTest::newRow("32767") << 32767 << int(IkonaPytania);
}

void TestKomunikat::ikonaDlaKodu()
{
    QFETCH(int, code);
    QFETCH(int, ikona);
    QCOMPARE(core::ikonaDlaKodu(code), ikona);
}

void TestKomunikat::komunikatBuildsRequest()
{
    // The scripted host records requests instead of showing windows. ScopedScriptedHost keeps it
    // in place for this scope only.
    ScopedScriptedHost host;
    // With only the text given, the first request shows the defaults: alignment 2, icon 16, the
    // "UWAGA !!!" caption, no question, normal font, no check box and colour 0.
    Komunikat(QStringLiteral("Zapisano."));
    // Positional arguments, as the checks below read them: text, alignment, icon, caption,
    // small-font flag, back colour, show check box.
    Komunikat(QStringLiteral("Hasło"), 0, 64, QStringLiteral("Informacja"), 1, 0x00FF00, true);

    QCOMPARE(host->messages.size(), 2);
    const MessageRequest &a = host->messages[0];
    QCOMPARE(a.text, QStringLiteral("Zapisano."));
    QCOMPARE(a.alignment, 2);
    QCOMPARE(a.icon, 16);
    QCOMPARE(a.caption, QStringLiteral("UWAGA !!!"));
    QVERIFY(!a.question);
    QVERIFY(!a.smallFont);
    QVERIFY(!a.showCheck);
    QCOMPARE(a.backColor, 0u);

    const MessageRequest &b = host->messages[1];
    QCOMPARE(b.alignment, 0);
    QCOMPARE(b.icon, 64);
    QCOMPARE(b.caption, QStringLiteral("Informacja"));
    QVERIFY(b.smallFont);
    QCOMPARE(b.backColor, 0x00FF00u);
    QVERIFY(b.showCheck);
    // One beep for each of the two calls.
    QCOMPARE(host->beeps, 2);
}

void TestKomunikat::pytanieBuildsRequest()
{
    ScopedScriptedHost host;
    Pytanie(QStringLiteral("Usunąć?"));
    // Arguments, as the checks below read them: text, alignment, icon, caption, small font, font
    // size, back colour, show check box, default answer NIE.
    Pytanie(QStringLiteral("Dalej?"), 1, 48, QStringLiteral("Pytanie"), 1, 12, 0x0000FF, true,
            true);

    QCOMPARE(host->messages.size(), 2);
    const MessageRequest &a = host->messages[0];
    QVERIFY(a.question);
    QCOMPARE(a.icon, 128);
    QCOMPARE(a.caption, QStringLiteral("UWAGA !!!"));
    QCOMPARE(a.fontSize, 0);
    QVERIFY(!a.domyslnieNie);

    const MessageRequest &b = host->messages[1];
    QCOMPARE(b.alignment, 1);
    QCOMPARE(b.icon, 48);
    QCOMPARE(b.caption, QStringLiteral("Pytanie"));
    QVERIFY(b.smallFont);
    QCOMPARE(b.fontSize, 12);
    QCOMPARE(b.backColor, 0x0000FFu);
    QVERIFY(b.showCheck);
    QVERIFY(b.domyslnieNie);
}

void TestKomunikat::answerSetsState_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("before"); // NieWyswietlaj before the call
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<int>("nieWyswietlaj");

    // An accepted answer sets Odpowiedz to -1 and copies the tick into NieWyswietlaj, so 1 becomes
    // 0 when unticked. A rejected answer sets Odpowiedz to 0 and leaves NieWyswietlaj as it was.
    QTest::newRow("OK unticked") << false << true << false << 1 << -1 << 0;
    QTest::newRow("OK ticked") << false << true << true << 0 << -1 << 1;
    QTest::newRow("Esc keeps the check value") << false << false << false << 1 << 0 << 1;
    QTest::newRow("TAK ticked") << true << true << true << 0 << -1 << 1;
    QTest::newRow("NIE keeps the check value") << true << false << false << 1 << 0 << 1;
}

void TestKomunikat::answerSetsState()
{
    QFETCH(bool, question);
    QFETCH(bool, accepted);
    QFETCH(bool, checked);
    QFETCH(int, before);
    QFETCH(int, odpowiedz);
    QFETCH(int, nieWyswietlaj);

    ScopedScriptedHost host;
    // Queues the one answer the host hands back for the next request.
    host->messageAnswers.enqueue({accepted, checked});
    state().NieWyswietlaj = before;
    // Odpowiedz starts at the value opposite to the expected one: 0 before an accepted answer and
    // -1 before a rejected one. The check below therefore proves that the call writes it.
    state().Odpowiedz = accepted ? 0 : -1;

    if (question) {
        // For a question the return value equals the Odpowiedz left in the state.
        QCOMPARE(Pytanie(QStringLiteral("Czy?"), 2, 0, QString(), 0, 0, 0, true), odpowiedz);
    } else {
        Komunikat(QStringLiteral("Uwaga"), 2, 0, QString(), 0, 0, true);
    }
    QCOMPARE(state().Odpowiedz, odpowiedz);
    QCOMPARE(state().NieWyswietlaj, nieWyswietlaj);
}

void TestKomunikat::answerIsClearedBeforeShowing()
{
    ScopedScriptedHost host;
    // Starting at -1 lets the check below tell a cleared answer (0) from a leftover one.
    state().Odpowiedz = -1;
    int odpowiedzWidziana = 99;
    int beepyWidziane = -1;
    // onMessage runs when the host receives the request, so it sees the state just as a window
    // would be about to show.
    host->onMessage = [&](const MessageRequest &) {
        odpowiedzWidziana = state().Odpowiedz;
        beepyWidziane = host->beeps;
    };
    Komunikat(QStringLiteral("x"));
    QCOMPARE(odpowiedzWidziana, 0);
    QCOMPARE(beepyWidziane, 1); // the beep comes before the window
}

void TestKomunikat::wrapText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wynik");
    // After each ". " a \r goes behind the blank, so every later sentence starts a new line.
    QTest::newRow("three sentences") << "Pierwsze zdanie. Drugie zdanie. Trzecie"
                                     << "Pierwsze zdanie. \rDrugie zdanie. \rTrzecie";
    // A final full stop also gets its own \r.
    QTest::newRow("ends with full stop") << "Jedno. Dwa."
                                         << "Jedno. \rDwa.\r";
    // A full stop inside a word ends no sentence: a file name or a number stays whole.
    QTest::newRow("file name") << "Plik baza.db nie istnieje"
                               << "Plik baza.db nie istnieje";
    // "1.5" has no blank after its stop and stays whole; "zł. " ends a sentence and breaks.
    QTest::newRow("number") << "Kwota 1.5 zł. Dalej"
                            << "Kwota 1.5 zł. \rDalej";
    // A path ending with a stop breaks like any last sentence; its inner stops stay whole.
    QTest::newRow("path at the end")
        << "Nie można utworzyć paczki. Sprawdź plik Paczka/PaczkaDanych.db."
        << "Nie można utworzyć paczki. \rSprawdź plik Paczka/PaczkaDanych.db.\r";
    // A stop already followed by \r still gets a \r added, giving two.
    QTest::newRow("line break after a stop") << "Jedno.\rDwa"
                                             << "Jedno.\r\rDwa";
    // A text with no full stop is only trimmed.
    QTest::newRow("no full stop, trimmed") << "  bez kropki  "
                                           << "bez kropki";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    // Two blanks after a stop shrink to one before the \r.
    QTest::newRow("double blank after stop") << "A.  B."
                                             << "A. \rB.\r";
    // Only spaces are trimmed; a leading tab survives.
    QTest::newRow("only blanks are trimmed") << "\tA. B"
                                             << "\tA. \rB";
}

void TestKomunikat::wrapText()
{
    QFETCH(QString, text);
    QFETCH(QString, wynik);
    QCOMPARE(WrapText(text), wynik);
}

void TestKomunikat::layout_data()
{
    QTest::addColumn<QSize>("etykieta");
    QTest::addColumn<bool>("pytanie");
    QTest::addColumn<UkladKomunikatu>("oczekiwany");

    // Builds an expected layout. The label always sits at 1050, 240 twips, and the interior is the
    // window less 90 wide and less 360 high.
    auto u = [](int przyciskGora, int p1, int p2, int szer, int wys, int ikona, int pole) {
        UkladKomunikatu x;
        x.etykietaLewa = 1050;
        x.etykietaGora = 240;
        x.przyciskGora = przyciskGora;
        x.przycisk1Lewa = p1;
        x.przycisk2Lewa = p2;
        x.szerokoscOkna = szer;
        x.wysokoscOkna = wys;
        x.szerokoscWnetrza = szer - 90;
        x.wysokoscWnetrza = wys - 360;
        x.ikonaGora = ikona;
        x.poleWyboruGora = pole;
        return x;
    };
    // One line 240 high: buttons at 780, window 1895 high, check box at 1305, icon at 120.
    QTest::newRow("message, one line")
        << QSize(3000, 240) << false << u(780, 2002, 2002, 4800, 1895, 120, 1305);
    // Button top is 240 + label height + 300, so 240 + 240 + 300 = 780. Window height is button
    // top + 1115, the check box is at button top + 525, and the icon is at half the label height.
    // Window width is 1050 + label + 750 = 4800. For a question, TAK ends 250 twips left of the
    // label centre 2550 and NIE starts 250 right of it: 2550 - 250 - 1095 = 1205, and 2550 + 250 =
    // 2800.
    QTest::newRow("question, one line")
        << QSize(3000, 240) << true << u(780, 1205, 2800, 4800, 1895, 120, 1305);
    // A message's single 1095-wide button is centred on the label: the centre is 1050 + 750 =
    // 1800, and 1800 - 547 = 1252.
    QTest::newRow("message, two lines")
        << QSize(1500, 480) << false << u(1020, 1252, 1252, 3300, 2135, 240, 1545);
    // Centre 1050 + 300 = 1350 gives TAK at 5 and NIE at 1600; half of 225 (112.5) is expected as
    // 113.
    QTest::newRow("question, narrow")
        << QSize(600, 225) << true << u(765, 5, 1600, 2400, 1880, 113, 1290);
}

void TestKomunikat::layout()
{
    QFETCH(QSize, etykieta);
    QFETCH(bool, pytanie);
    QFETCH(UkladKomunikatu, oczekiwany);
    const UkladKomunikatu u = ukladKomunikatu(etykieta, pytanie);
    QCOMPARE(u.etykietaLewa, oczekiwany.etykietaLewa);
    QCOMPARE(u.etykietaGora, oczekiwany.etykietaGora);
    QCOMPARE(u.przyciskGora, oczekiwany.przyciskGora);
    QCOMPARE(u.przycisk1Lewa, oczekiwany.przycisk1Lewa);
    // A message has one button, so its second position is not compared.
    if (pytanie)
        QCOMPARE(u.przycisk2Lewa, oczekiwany.przycisk2Lewa);
    QCOMPARE(u.szerokoscOkna, oczekiwany.szerokoscOkna);
    QCOMPARE(u.wysokoscOkna, oczekiwany.wysokoscOkna);
    QCOMPARE(u.szerokoscWnetrza, oczekiwany.szerokoscWnetrza);
    QCOMPARE(u.wysokoscWnetrza, oczekiwany.wysokoscWnetrza);
    QCOMPARE(u.ikonaGora, oczekiwany.ikonaGora);
    QCOMPARE(u.poleWyboruGora, oczekiwany.poleWyboruGora);
}

void TestKomunikat::widthThreshold_data()
{
    QTest::addColumn<int>("etykieta");
    QTest::addColumn<int>("ekran");
    QTest::addColumn<bool>("zaSzeroki");
    // 1280 pixels = 19200 twips; 4/5 of it is 15360, so a label up to 13560 still fits.
    QTest::newRow("1280: at the limit") << 13560 << 19200 << false;
    // 15 twips is one pixel over the limit. The 1800 kept back is the 1050 left and 750 right
    // margin around the label.
    QTest::newRow("1280: one pixel over") << 13575 << 19200 << true;
    // 1024 pixels = 15360 twips; 4/5 is 12288 (limit 10488).
    QTest::newRow("1024: just below") << 10485 << 15360 << false;
    // 10500 exceeds 10488 (12288 - 1800), while 10485 does not.
    QTest::newRow("1024: just above") << 10500 << 15360 << true;
    QTest::newRow("short text") << 1500 << 15360 << false;
}

void TestKomunikat::widthThreshold()
{
    QFETCH(int, etykieta);
    QFETCH(int, ekran);
    QFETCH(bool, zaSzeroki);
    QCOMPARE(tekstZaSzeroki(etykieta, ekran), zaSzeroki);
}

void TestKomunikat::windowMessageLayout()
{
    KomUwagaFrm okno;
    okno.ustaw(wiadomosc(QStringLiteral("Nie wprowadzono nazwy REGIONU - Popraw!"), false, true));
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));

    const UkladKomunikatu &u = okno.uklad();
    // The label size is converted to twips because uklad holds twips. Both sides must be positive
    // or the checks prove nothing.
    const QSize etykieta(pixelsToTwips(okno.Label1->width()), pixelsToTwips(okno.Label1->height()));
    QVERIFY(etykieta.width() > 0 && etykieta.height() > 0);
    // The same rule the layout rows use: 240 label top, plus label height, plus a 300 gap.
    QCOMPARE(u.przyciskGora, 240 + etykieta.height() + 300);

    // At 15 twips a pixel, 1050 and 240 twips give 70 and 16 pixels.
    QCOMPARE(okno.Label1->pos(), QPoint(70, 16));
    QVERIFY(okno.Command1->isVisible());
    QVERIFY(!okno.Command2->isVisible());
    QCOMPARE(okno.Command1->text(), QStringLiteral("&OK"));
    QCOMPARE(okno.Command1->geometry(), twipsRect(u.przycisk1Lewa, u.przyciskGora, 1095, 465));
    // The dialog's own size is the interior, which is 90 narrower and 360 lower than szerokoscOkna
    // and wysokoscOkna.
    QCOMPARE(okno.size(), twipsSize(u.szerokoscWnetrza, u.wysokoscWnetrza));
    QCOMPARE(okno.Image1->geometry(), twipsRect(270, u.ikonaGora, 480, 480));
    // The check box moved under the buttons when the window came up.
    QVERIFY(okno.XPCheck1->isVisible());
    QCOMPARE(okno.XPCheck1->geometry(), twipsRect(30, u.poleWyboruGora, 2595, 195));
    QVERIFY(okno.XPCheck1->geometry().bottom() < okno.height());
    // The window may not become active, leaving no focus widget, so either outcome is accepted.
    QVERIFY(okno.Command1->hasFocus() || QApplication::focusWidget() == nullptr);
    // Image2 to Image5 only hold the pictures Image1 copies from, as windowIconAndCaption shows,
    // so they stay hidden.
    for (QLabel *l : {okno.Image2, okno.Image3, okno.Image4, okno.Image5})
        QVERIFY(!l->isVisible());
}

void TestKomunikat::windowQuestionLayout()
{
    KomUwagaFrm okno;
    okno.ustaw(wiadomosc(QStringLiteral("Czy usunąć wybrany REGION ?"), true));
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));

    const UkladKomunikatu &u = okno.uklad();
    QCOMPARE(okno.Command1->text(), QStringLiteral("TAK"));
    QCOMPARE(okno.Command2->text(), QStringLiteral("NIE"));
    QVERIFY(okno.Command2->isVisible());
    // No check box shows because wiadomosc left showCheck false here.
    QVERIFY(!okno.XPCheck1->isVisible());
    QCOMPARE(okno.Command1->geometry(), twipsRect(u.przycisk1Lewa, u.przyciskGora, 1095, 465));
    QCOMPARE(okno.Command2->geometry(), twipsRect(u.przycisk2Lewa, u.przyciskGora, 1095, 465));
    // Symmetric about the middle of the text.
    const int srodek = okno.Label1->geometry().center().x();
    // 17 pixels matches the 250-twip gap of the layout rows, and 2 pixels absorb rounding.
    QVERIFY(qAbs((okno.Command1->geometry().right() + 17) - srodek) <= 2);
    QVERIFY(qAbs((okno.Command2->geometry().left() - 17) - srodek) <= 2);
}

void TestKomunikat::windowIconAndCaption_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("obraz");
    QTest::addColumn<QString>("tytul");
    // With code 0 and an empty caption, a message takes Image2, a question takes Image5, and the
    // title falls back to "UWAGA !!!".
    QTest::newRow("0 in a message") << 0 << false << ""
                                    << "Image2"
                                    << "UWAGA !!!";
    QTest::newRow("0 in a question") << 0 << true << ""
                                     << "Image5"
                                     << "UWAGA !!!";
    QTest::newRow("48 warning") << 48 << false << "Błąd"
                                << "Image3"
                                << "Błąd";
    QTest::newRow("64 information") << 64 << false << "Info"
                                    << "Image4"
                                    << "Info";
    // In a question, code 32 picks Image3, the same picture as 48 in a message.
    QTest::newRow("32 question window") << 32 << true << "Pytanie"
                                        << "Image3"
                                        << "Pytanie";
}

void TestKomunikat::windowIconAndCaption()
{
    QFETCH(int, icon);
    QFETCH(bool, question);
    QFETCH(QString, caption);
    QFETCH(QString, obraz);
    QFETCH(QString, tytul);

    KomUwagaFrm okno;
    MessageRequest r = wiadomosc(QStringLiteral("Tekst"), question);
    r.icon = icon;
    r.caption = caption;
    okno.ustaw(r);
    QCOMPARE(okno.windowTitle(), tytul);
    auto *wzor = okno.findChild<QLabel *>(obraz);
    QVERIFY(wzor);
    // Image1 must show the chosen source label's picture, compared by pixels.
    QVERIFY(takiSamObraz(okno.Image1, wzor));
    // The four pictures differ from one another.
    QVERIFY(!takiSamObraz(okno.Image2, okno.Image3));
    // These checks keep a window that showed one picture for every code from passing.
    QVERIFY(!takiSamObraz(okno.Image4, okno.Image5));
}

void TestKomunikat::windowFontsColourAlignment()
{
    {
        KomUwagaFrm okno;
        MessageRequest r = wiadomosc(QStringLiteral("Hasło nieprawidłowe"));
        r.alignment = 0;
        r.smallFont = true;
        r.backColor = 0x0000FF; // red in the low byte
        okno.ustaw(r);
        // The small font makes the label 8 pt, while the buttons stay 9.75 and the check box 8.25.
        QCOMPARE(okno.Label1->font().pointSizeF(), 8.0);
        QVERIFY(okno.Label1->alignment() & Qt::AlignLeft);
        // The colour is read with red in the low byte and blue in the high byte, so 0x0000FF gives
        // pure red.
        QCOMPARE(okno.palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(okno.Command1->font().pointSizeF(), 9.75);
        QCOMPARE(okno.XPCheck1->font().pointSizeF(), 8.25);
    }
    {
        KomUwagaFrm okno;
        MessageRequest r = wiadomosc(QStringLiteral("Dalej?"), true);
        r.alignment = 1;
        r.smallFont = true;
        r.fontSize = 12; // wins over the small font
        r.backColor = 0xFF0000;
        okno.ustaw(r);
        // A font size of 12 overrides the small font. Alignment 1 aligns right and 0 aligns left,
        // while the default 2 centres.
        QCOMPARE(okno.Label1->font().pointSizeF(), 12.0);
        QVERIFY(okno.Label1->alignment() & Qt::AlignRight);
        QCOMPARE(okno.palette().color(QPalette::Window), QColor(0, 0, 255));
    }
    {
        KomUwagaFrm okno;
        // Read before ustaw: with no colour set, the window keeps the palette it had.
        const QColor domyslny = okno.palette().color(QPalette::Window);
        okno.ustaw(wiadomosc(QStringLiteral("Zwykły")));
        QCOMPARE(okno.Label1->font().pointSizeF(), 9.75);
        QVERIFY(okno.Label1->alignment() & Qt::AlignHCenter);
        QCOMPARE(okno.palette().color(QPalette::Window), domyslny);
    }
}

void TestKomunikat::windowOwnLineBreaks()
{
    KomUwagaFrm jedna;
    jedna.ustaw(wiadomosc(QStringLiteral("Linia pierwsza")));
    KomUwagaFrm trzy;
    // A lone \r and a \r\n pair each become one line break, two in all.
    trzy.ustaw(wiadomosc(QStringLiteral("Linia pierwsza\rLinia druga\r\nLinia trzecia")));
    QCOMPARE(trzy.Label1->text().count(QLatin1Char('\n')), 2);
    // Three lines are at least three single-line heights, less 2 pixels for rounding.
    QVERIFY(trzy.Label1->height() >= 3 * jedna.Label1->height() - 2);
    // The buttons move down by exactly the extra label height, in twips.
    QCOMPARE(trzy.uklad().przyciskGora - jedna.uklad().przyciskGora,
             pixelsToTwips(trzy.Label1->height() - jedna.Label1->height()));
}

void TestKomunikat::windowWrapsTooWideText()
{
    // Screen width in twips, the unit tekstZaSzeroki takes.
    const int ekran = pixelsToTwips(QGuiApplication::primaryScreen()->geometry().width());
    QString dlugi;
    KomUwagaFrm probne;
    // Grows the text one sentence at a time until a label in the dialog's font is too wide for
    // this screen, so the test adapts to the monitor. 5000 characters bound the loop.
    do {
        dlugi += QStringLiteral("To jest dość długie zdanie komunikatu. ");
        // ustaw gives the label its font, which the measuring label copies.
        probne.ustaw(wiadomosc(QStringLiteral("Krótki")));
        QLabel pomiar;
        pomiar.setFont(probne.Label1->font());
        pomiar.setText(dlugi);
        pomiar.adjustSize();
        if (tekstZaSzeroki(pixelsToTwips(pomiar.width()), ekran))
            break;
    } while (dlugi.size() < 5000);

    KomUwagaFrm okno;
    okno.ustaw(wiadomosc(dlugi));
    // Too-wide text is broken at its full stops, and the result fits.
    QVERIFY(okno.Label1->text().contains(QLatin1Char('\n')));
    QVERIFY(!tekstZaSzeroki(pixelsToTwips(okno.Label1->width()), ekran));

    // The same words without full stops cannot be broken: shown at full width.
    QString bezKropek = dlugi;
    // Without full stops WrapText finds no break point.
    bezKropek.remove(QLatin1Char('.'));
    KomUwagaFrm szerokie;
    szerokie.ustaw(wiadomosc(bezKropek));
    QVERIFY(!szerokie.Label1->text().contains(QLatin1Char('\n')));
    // Window width is 1050 left margin + label + 750.
    QCOMPARE(szerokie.uklad().szerokoscOkna, 1050 + pixelsToTwips(szerokie.Label1->width()) + 750);

    // A short text is left alone.
    KomUwagaFrm krotkie;
    // Text under the width limit is not broken at its full stops.
    krotkie.ustaw(wiadomosc(QStringLiteral("Zapisano. Koniec.")));
    QVERIFY(!krotkie.Label1->text().contains(QLatin1Char('\n')));
}

void TestKomunikat::windowKeys_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("showCheck");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QList<int>>("keys"); // negative: with Shift
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("nieDomyslne"); // the question's default answer is "NIE"

    // Negative entries mean the key with Shift, as klawisz is called below.
    const int enter = Qt::Key_Return, esc = Qt::Key_Escape, tab = Qt::Key_Tab;
    QTest::newRow("message Enter")
        << false << false << false << QList<int>{enter} << true << false << false;
    QTest::newRow("message keypad Enter")
        << false << false << false << QList<int>{int(Qt::Key_Enter)} << true << false << false;
    QTest::newRow("message Esc") << false << false << false << QList<int>{esc} << false << false
                                 << false;
    QTest::newRow("message ticked, OK")
        << false << true << true << QList<int>{enter} << true << true << false;
    // Esc rejects, and a rejected answer reports the box unticked even when it was ticked.
    QTest::newRow("message ticked, Esc")
        << false << true << true << QList<int>{esc} << false << false << false;
    QTest::newRow("question Enter at once")
        << true << false << false << QList<int>{enter} << true << false << false;
    // Tab moves focus from TAK to NIE, so Enter answers NIE.
    QTest::newRow("question Tab to NIE, Enter")
        << true << false << false << QList<int>{tab, enter} << false << false << false;
    // A second Tab reaches the check box, and Enter there still gives a rejected answer.
    QTest::newRow("question NIE then check box, Enter")
        << true << true << false << QList<int>{tab, tab, enter} << false << false << false;
    QTest::newRow("question back to TAK, Enter")
        << true << false << false << QList<int>{tab, -tab, enter} << true << false << false;
    QTest::newRow("question Esc") << true << false << false << QList<int>{esc} << false << false
                                  << false;
    // In a message the hidden second button is skipped, so Tab lands on the check box and Enter
    // accepts with the tick.
    QTest::newRow("message Tab past hidden button, Enter")
        << false << true << true << QList<int>{tab, enter} << true << true << false;
    // With domyslnieNie, focus starts on NIE, so Enter alone rejects and Shift+Tab returns to TAK.
    QTest::newRow("question, NIE default, Enter")
        << true << false << false << QList<int>{enter} << false << false << true;
    QTest::newRow("question, NIE default, back to TAK, Enter")
        << true << false << false << QList<int>{-tab, enter} << true << false << true;
}

void TestKomunikat::windowKeys()
{
    QFETCH(bool, question);
    QFETCH(bool, showCheck);
    QFETCH(bool, tick);
    QFETCH(QList<int>, keys);
    QFETCH(bool, accepted);
    QFETCH(bool, checked);
    QFETCH(bool, nieDomyslne);

    KomUwagaFrm okno;
    MessageRequest r = wiadomosc(QStringLiteral("Czy zapisać zmiany ?"), question, showCheck);
    r.domyslnieNie = nieDomyslne;
    okno.ustaw(r);
    okno.XPCheck1->setChecked(tick);
    okno.show();
    okno.activateWindow();
    // Focus and key handling are checked on an active window.
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    QCOMPARE(QApplication::focusWidget(), nieDomyslne ? okno.Command2 : okno.Command1);
    // znacznikFokusu reports the focused default button as 1 for TAK/OK and 2 for NIE.
    QCOMPARE(okno.znacznikFokusu(), nieDomyslne ? 2 : 1);

    for (int k : keys) {
        QVERIFY(okno.isVisible());
        // Every key before the last must leave the window open.
        klawisz(okno, Qt::Key(qAbs(k)), k < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QVERIFY(!okno.isVisible());
    QCOMPARE(okno.wynik().accepted, accepted);
    QCOMPARE(okno.wynik().checked, checked);
    // wynik's accepted flag must agree with the dialog's result code.
    QCOMPARE(okno.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestKomunikat::windowCloseBox()
{
    KomUwagaFrm okno;
    okno.ustaw(wiadomosc(QStringLiteral("Czy dalej ?"), true, true));
    okno.XPCheck1->setChecked(true);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // The close box is allowed, counts as a rejected answer and drops the tick.
    QVERIFY(okno.close());
    QVERIFY(!okno.wynik().accepted);
    QVERIFY(!okno.wynik().checked);
}

void TestKomunikat::hostShowsAboveMapOnSharedScreen_data()
{
    QTest::addColumn<bool>("wspoldzieli");
    QTest::newRow("one monitor") << true;
    QTest::newRow("two monitors") << false;
}

// The map window keeps its place around a message; on a shared screen the message shows above
// it.
void TestKomunikat::hostShowsAboveMapOnSharedScreen()
{
    QFETCH(bool, wspoldzieli);

    setDialogHost(nullptr); // the real windows
    // The hook decides whether the message stays on top. It captures a local by reference, so it
    // is valid only during this test.
    state().mapaWspoldzieliEkran = [&] { return wspoldzieli; };
    state().NieWyswietlaj = 0;

    // Starts opposite to the expected flag, so the check fails if the window is never answered.
    bool naWierzchu = !wspoldzieli;
    QString tytul;
    gdyOknoOtwarte([&](KomUwagaFrm *okno) {
        naWierzchu = okno->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        tytul = okno->windowTitle();
        okno->XPCheck1->setChecked(true);
        QTest::keyClick(okno->Command1, Qt::Key_Return);
    });
    // Returns only after the timer has answered the window.
    Komunikat(QStringLiteral("Brak drugiego monitora."), 2, 64, QString(), 0, 0, true);

    QCOMPARE(tytul, QStringLiteral("UWAGA !!!"));
    QCOMPARE(naWierzchu, wspoldzieli);
    // OK with the tick gives -1 and a non-zero NieWyswietlaj, as with the scripted host.
    QCOMPARE(state().Odpowiedz, -1);
    QVERIFY(state().NieWyswietlaj != 0);
}

void TestKomunikat::hostCarriesOnWhenMapFails()
{
    setDialogHost(nullptr);
    int proby = 0;
    // The hook fails by throwing, yet Pytanie must still show the window and return the answer.
    state().mapaWspoldzieliEkran = [&]() -> bool {
        ++proby;
        throw std::runtime_error("map window gone");
    };
    gdyOknoOtwarte([](KomUwagaFrm *okno) { QTest::keyClick(okno->Command1, Qt::Key_Return); });
    // TAK gives -1.
    QCOMPARE(Pytanie(QStringLiteral("Kontynuować ?")), -1);
    // The failing hook is asked once, not retried.
    QCOMPARE(proby, 1);
}

QTEST_MAIN(TestKomunikat)
#include "tst_komunikat.moc"
