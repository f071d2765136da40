// The edit window with its main window among the windows of other programs, under a window
// manager as on a desk: the operator brings the disabled main window forward (a click, or the
// window manager's request as a task bar or a pager sends it) and finds the edit window in front
// of it, active; the operator goes on to another desk's or another program's window, and the
// edit window never comes over it. The order read is the window manager's own
// (_NET_CLIENT_LIST_STACKING), its active window the one it announces (_NET_ACTIVE_WINDOW).

#include "OknoEdycjiTestSupport.h"

#include "MenedzerOkien.h"
#include "SerwerX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace
{

// How long the X server and the window manager may take, on a loaded machine, to do what they
// were asked.
constexpr int kCzas = 60000;

const QByteArray kTrybDrugiegoStanowiska = "--drugie-stanowisko";

// Where the other desk's and the other program's windows lie: over the edit window, beside the
// part of the main window the test clicks.
const QRect kInneOkno(300, 250, 500, 350);

// What an X tool printed; nothing where it failed.
std::optional<QString> narzedzie(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The X ids a root window property lists ("… window id # 0x…, 0x…").
QList<quint64> oknaWlasciwosci(const char *wlasciwosc)
{
    const QString out =
        narzedzie(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                            QString::fromLatin1(wlasciwosc)})
            .value_or(QString());
    static const QRegularExpression id(QStringLiteral("0x([0-9a-f]+)"));
    QList<quint64> ids;
    const qsizetype poczatek = out.indexOf(QLatin1Char('#'));
    if (poczatek < 0)
        return ids;
    for (auto m = id.globalMatch(out.mid(poczatek)); m.hasNext();)
        ids << m.next().captured(1).toULongLong(nullptr, 16);
    return ids;
}

// The managed windows, bottom first, as the window manager stacks them.
QList<quint64> stos()
{
    return oknaWlasciwosci("_NET_CLIENT_LIST_STACKING");
}

// The window the window manager has made active.
quint64 aktywne()
{
    const QList<quint64> ids = oknaWlasciwosci("_NET_ACTIVE_WINDOW");
    return ids.isEmpty() ? 0 : ids.first();
}

// Whether the window `a` stands above `b`; both must be managed.
bool nad(quint64 a, quint64 b)
{
    const QList<quint64> s = stos();
    const qsizetype ia = s.indexOf(a);
    const qsizetype ib = s.indexOf(b);
    return ia >= 0 && ib >= 0 && ia > ib;
}

// Whether `warunek` holds within the time the machine may take, the events handled meanwhile.
template <typename Warunek> bool czekaj(Warunek warunek)
{
    return QTest::qWaitFor(warunek, kCzas);
}

// The active window `przod` stays active and above `tyl`. Nothing comes to say that nothing
// will raise `tyl`, so the order is watched for two seconds, the events handled meanwhile: a
// raise that comes late, as a half-second timer's would, shows within it.
void zostaje(quint64 przod, quint64 tyl, const char *blad)
{
    QElapsedTimer czas;
    czas.start();
    while (czas.elapsed() < 2000) {
        QTest::qWait(50);
        QVERIFY2(nad(przod, tyl), blad);
        QCOMPARE(aktywne(), przod);
    }
}

quint64 id(const QWidget *okno)
{
    return quint64(okno->winId());
}

// The window manager asked to bring a window forward, as a task bar or a pager asks it.
bool aktywujPrzezMenedzer(const QString &sposob, quint64 okno)
{
    const QString hex = QStringLiteral("0x") + QString::number(okno, 16);
    if (sposob == QLatin1String("wmctrl"))
        return narzedzie(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-a"), hex})
            .has_value();
    return narzedzie(QStringLiteral("xdotool"),
                     {QStringLiteral("windowactivate"), QString::number(okno)})
        .has_value();
}

// A point of the window `okno` (screen pixels) that none of `zakryte` covers.
QPoint odkrytyPunkt(const QRect &okno, const QList<QRect> &zakryte)
{
    for (int y = okno.top() + 40; y < okno.bottom(); y += 20)
        for (int x = okno.left() + 20; x < okno.right(); x += 20) {
            const QPoint p(x, y);
            if (std::none_of(zakryte.begin(), zakryte.end(),
                             [&p](const QRect &r) { return r.contains(p); }))
                return p;
        }
    return {};
}

// A click of the mouse's left button at `p`, as the operator's on the screen.
bool kliknij(const QPoint &p)
{
    return narzedzie(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                      QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

// The other desk: this test program again, one window over the others, made active; its X id
// on the standard output once the window manager has made it active. It runs until it is ended.
int drugieStanowisko(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Drugie stanowisko"));
    okno.setGeometry(kInneOkno);
    okno.show();
    okno.raise();
    okno.activateWindow();
    if (!QTest::qWaitForWindowActive(&okno, 120000))
        return 1;
    printf("%llu\n", static_cast<unsigned long long>(okno.winId()));
    fflush(stdout);
    return app.exec();
}

// Another program's or another desk's window over the others, up and active; ended with it.
class InneOkno
{
public:
    // rodzaj: "stanowisko" (a second process of this program) or "program" (xmessage).
    void uruchom(const QString &rodzaj)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_proces.setProcessEnvironment(env);
        m_proces.setProcessChannelMode(QProcess::SeparateChannels);
        m_proces.setReadChannel(QProcess::StandardOutput);
        if (rodzaj == QLatin1String("stanowisko")) {
            m_proces.start(QCoreApplication::applicationFilePath(),
                           {QString::fromLatin1(kTrybDrugiegoStanowiska)});
            QVERIFY(m_proces.waitForStarted(30000));
            while (!m_proces.canReadLine())
                QVERIFY2(m_proces.waitForReadyRead(120000), "the other desk showed nothing");
            okno = m_proces.readLine().trimmed().toULongLong();
        } else {
            const QString tytul = QStringLiteral("Inny program");
            m_proces.start(QStringLiteral("xmessage"),
                           {QStringLiteral("-title"), tytul, QStringLiteral("-geometry"),
                            QStringLiteral("%1x%2+%3+%4")
                                .arg(kInneOkno.width())
                                .arg(kInneOkno.height())
                                .arg(kInneOkno.x())
                                .arg(kInneOkno.y()),
                            QStringLiteral("Okno innego programu")});
            QVERIFY(m_proces.waitForStarted(30000));
            QElapsedTimer czas;
            czas.start();
            while (!okno && czas.elapsed() < kCzas) {
                const QString out = narzedzie(QStringLiteral("xdotool"),
                                              {QStringLiteral("search"), QStringLiteral("--name"),
                                               QStringLiteral("^") + tytul + QStringLiteral("$")})
                                        .value_or(QString());
                okno = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toULongLong();
                if (!okno)
                    QTest::qWait(100);
            }
        }
        QVERIFY(okno);
        // New, it is the window the manager has brought forward.
        QVERIFY(czekaj([&] { return aktywne() == okno; }));
    }

    ~InneOkno()
    {
        m_proces.kill();
        m_proces.waitForFinished(kCzas);
    }

    quint64 okno = 0;

private:
    QProcess m_proces;
};

} // namespace

class MenedzerOkienTest : public QObject
{
    Q_OBJECT
private slots:
    void oknoEdycjiZGlownym_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<QString>("inne");
        QTest::addColumn<bool>("zgloszenie");
        for (const char *inne : {"stanowisko", "program"})
            for (const char *sposob : {"wmctrl", "xdotool", "klik"})
                QTest::addRow("%s, %s", sposob, inne) << sposob << inne << true;
        QTest::addRow("klik, stanowisko, client card") << "klik"
                                                       << "stanowisko" << false;
    }
    // Twice over, the operator leaves the edit window for another desk or program, comes back
    // by the main window, then goes to that window again.
    void oknoEdycjiZGlownym()
    {
        QFETCH(QString, sposob);
        QFETCH(QString, inne);
        QFETCH(bool, zgloszenie);
        maptest::OknoEdycjiZMapa o;
        o.otworz(QRect(0, 0, 1024, 768), zgloszenie);
        if (QTest::currentTestFailed())
            return;
        const quint64 glowne = id(o.w.get());
        const quint64 edycja = id(o.okno);
        QVERIFY(czekaj([&] { return aktywne() == edycja; }));
        InneOkno obce;
        obce.uruchom(inne);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(czekaj([&] { return nad(obce.okno, edycja); }));

        for (int wizyta = 1; wizyta <= 2; ++wizyta) {
            // To the disabled main window: the edit window comes in front of it, the first time.
            if (sposob == QLatin1String("klik")) {
                const QPoint p = odkrytyPunkt(o.w->frameGeometry(),
                                              {o.okno->frameGeometry(), o.mapa->frameGeometry(),
                                               kInneOkno.adjusted(-20, -60, 20, 20)});
                QVERIFY2(!p.isNull(), "no part of the main window is uncovered");
                QVERIFY(kliknij(p));
            } else {
                QVERIFY(aktywujPrzezMenedzer(sposob, glowne));
            }
            QVERIFY(czekaj([&] { return aktywne() == glowne || aktywne() == edycja; }));
            QVERIFY2(czekaj([&] { return nad(edycja, glowne) && nad(edycja, obce.okno); }),
                     "the edit window stays behind its main window");
            QVERIFY(czekaj([&] { return aktywne() == edycja; }));

            // On to the other window: the edit window stays below it.
            QVERIFY(aktywujPrzezMenedzer(QStringLiteral("wmctrl"), obce.okno));
            QVERIFY(czekaj([&] { return aktywne() == obce.okno; }));
            QVERIFY(czekaj([&] { return nad(obce.okno, edycja); }));
            zostaje(obce.okno, edycja, "the edit window came over the other window");
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The map brought forward from the edit window stays in front of it, active.
    void mapaZOknaEdycji()
    {
        maptest::OknoEdycjiZMapa o;
        o.otworz(QRect(0, 0, 1024, 768), true);
        if (QTest::currentTestFailed())
            return;
        const quint64 edycja = id(o.okno);
        const quint64 mapa = id(o.mapa);
        QVERIFY(czekaj([&] { return aktywne() == edycja; }));
        o.przycisk->click();
        QVERIFY(czekaj([&] { return aktywne() == mapa; }));
        QVERIFY(czekaj([&] { return nad(mapa, edycja); }));
        zostaje(mapa, edycja, "the edit window came over the map");
    }
};

// The test runs on an X server of its own with a window manager, so that the windows are framed,
// stacked and activated as on a desk.
int main(int argc, char *argv[])
{
    if (argc == 2 && kTrybDrugiegoStanowiska == argv[1])
        return drugieStanowisko(argc, argv);
    SerwerX serwer("1024x768x24");
    if (!serwer.dziala())
        return 2;
    MenedzerOkien menedzer;
    if (!menedzer.dziala())
        return 2;
    // The stacking is the X server's and the window manager's: the tests' usual offscreen
    // platform has none.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    MenedzerOkienTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menedzerokien.moc"
