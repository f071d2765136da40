/*
 * A dialog for an ODBC driver, server, user and password, plus helpers that list the installed
 * ODBC drivers and test a connection through the ODBC API. The constructor fills the driver list
 * from sterownikiODBC. PutODBC loads values into the fields and GetODBC reads them back. The test
 * button builds a connection text with tekstTestuPolaczenia and runs it through m_test, which is
 * sprawdzPolaczenie unless ustawTest replaced it. It then shows the text sent and the driver's
 * reply, with any password masked by zamaskujHaslo, and widens the window to show them. One event
 * filter on the window, its fields and its buttons decides what Enter and Escape do.
 */
#include "core/ODBCIni.h"

#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/PoleHasla.h"
#include "core/Twips.h"
#include "core/UstawSQL.h"
#include "core/Utils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace core
{

namespace
{

// zOdbc reinterprets SQLWCHAR buffers as UTF-16 units, so a platform with 4-byte SQLWCHAR fails to
// compile here instead of misreading text.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 here");

// Callers clamp `length` to their buffer minus the terminator, so a length that reports truncated
// output never reads past the buffer.
QString zOdbc(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// The ODBC environment for one use: freed on every way out.
class Srodowisko
{
public:
    // When allocation fails, the handle is reset to SQL_NULL_HENV, and every user checks uchwyt()
    // for that before going on. The ODBC 3 version attribute has to be set before a connection
    // handle is allocated from this environment.
    Srodowisko()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
            m_env = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Srodowisko()
    {
        if (m_env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    // Copying is forbidden so that only one owner's destructor frees the handle.
    Srodowisko(const Srodowisko &) = delete;
    Srodowisko &operator=(const Srodowisko &) = delete;
    SQLHENV uchwyt() const { return m_env; }

private:
    SQLHENV m_env = SQL_NULL_HENV;
};

// Reads diagnostic records numbered from 1 until SQLGetDiagRecW stops succeeding, and returns one
// message per line. The SQLSTATE and native code are fetched but not kept. An empty text comes
// back when there are no records.
QString bladOdbc(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList opisy;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR stan[6] = {0};
        SQLINTEGER natywny = 0;
        SQLWCHAR opis[1024] = {0};
        SQLSMALLINT dlugosc = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, handle, i, stan, &natywny, opis,
                                           SQLSMALLINT(std::size(opis)), &dlugosc);
        if (!SQL_SUCCEEDED(r))
            break;
        // For example, a 1500-unit message reports dlugosc 1500, but only 1023 units and the
        // terminator fit, so 1023 are taken.
        opisy << zOdbc(opis, std::min<qsizetype>(dlugosc, qsizetype(std::size(opis)) - 1));
    }
    return opisy.join(QLatin1Char('\n'));
}

// The default size is 8.25 points. The diagnosis label uses 9.75.
QFont czcionkaOkna(qreal punkty = 8.25)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(punkty);
    return f;
}

// Centring uses the primary screen's available area. Without a screen it falls back to 1024×768 at
// the origin.
QRect ekran()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Sizes in twips. The narrow width shows only the parameter frame, which ends at 30+4455=4485. The
// test width also shows the frames starting at 4620 and 4665 wide, which end at 9285.
constexpr int kSzerokosc = 4515;
constexpr int kSzerokoscTestu = 9420;
constexpr int kWysokosc = 2685;

} // namespace

// Walks the driver manager's list with SQL_FETCH_FIRST, then SQL_FETCH_NEXT, until a call stops
// succeeding (past the last driver). The attribute buffer is filled but not used. If no
// environment can be made, the list is empty. The stable case-insensitive sort keeps names that
// differ only in case in the manager's order.
QStringList sterownikiODBC()
{
    QStringList nazwy;
    Srodowisko env;
    if (env.uchwyt() == SQL_NULL_HENV)
        return nazwy;
    SQLUSMALLINT kierunek = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR opis[512] = {0};
        SQLSMALLINT dlugoscOpisu = 0;
        SQLWCHAR atrybuty[2048] = {0};
        SQLSMALLINT dlugoscAtrybutow = 0;
        const SQLRETURN r =
            SQLDriversW(env.uchwyt(), kierunek, opis, SQLSMALLINT(std::size(opis)), &dlugoscOpisu,
                        atrybuty, SQLSMALLINT(std::size(atrybuty)), &dlugoscAtrybutow);
        if (!SQL_SUCCEEDED(r))
            break;
        nazwy << zOdbc(opis, std::min<qsizetype>(dlugoscOpisu, qsizetype(std::size(opis)) - 1));
        kierunek = SQL_FETCH_NEXT;
    }
    std::stable_sort(nazwy.begin(), nazwy.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nazwy;
}

// Copies KEY=value;… one attribute at a time, replacing only a non-empty value of PWD or PASSWORD
// (key trimmed, any case). Example: "UID=a;PWD={x;y};" becomes "UID=a;PWD=********;", because the
// braces keep the inner ';' inside the value.
QString zamaskujHaslo(const QString &connectionText)
{
    QString wynik;
    const qsizetype n = connectionText.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype rowna = connectionText.indexOf(QLatin1Char('='), i);
        const qsizetype srednik = connectionText.indexOf(QLatin1Char(';'), i);
        // The next ';' comes before any '=' (or there is no '='), so this segment is a piece with
        // no value.
        if (rowna < 0 || (srednik >= 0 && srednik < rowna)) {
            // No value here: copied as it stands up to the next attribute.
            const qsizetype koniec = srednik < 0 ? n : srednik + 1;
            wynik += connectionText.mid(i, koniec - i);
            i = koniec;
            continue;
        }
        const QString klucz = connectionText.mid(i, rowna - i);
        qsizetype j = rowna + 1;
        // The value's end is searched for only after the closing brace, so a ';' inside braces
        // does not cut the value. A doubled "}}" is a literal brace.
        if (j < n && connectionText.at(j) == QLatin1Char('{')) {
            // A braced value ends at a "}" that is not doubled.
            ++j;
            while (j < n) {
                if (connectionText.at(j) == QLatin1Char('}')) {
                    if (j + 1 < n && connectionText.at(j + 1) == QLatin1Char('}')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        }
        const qsizetype koniecWartosci = connectionText.indexOf(QLatin1Char(';'), j);
        const qsizetype koniec = koniecWartosci < 0 ? n : koniecWartosci;
        const QString nazwa = klucz.trimmed();
        const bool tajne = nazwa.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
                           nazwa.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
        wynik += klucz + QLatin1Char('=');
        const QString wartosc = connectionText.mid(rowna + 1, koniec - rowna - 1);
        // An empty password stays empty, so the text shows that none was sent.
        wynik += tajne && !wartosc.isEmpty() ? QStringLiteral("********") : wartosc;
        // A ';' is written back only where the input had one after this value.
        if (koniec < n)
            wynik += QLatin1Char(';');
        i = koniec + 1;
    }
    return wynik;
}

// Each value goes through odbcValue, and the server through serverPolaczenia for the chosen
// driver. A PostgreSQL driver also gets DATABASE=postgres.
QString tekstTestuPolaczenia(const OdbcValues &values)
{
    // No blank after the semicolons: psqlODBC reads " PWD" as an attribute of another name and
    // would connect without the password.
    QString text = QStringLiteral("SERVER=") + serwerPolaczenia(values.driver, values.server) +
                   QStringLiteral(";DRIVER=") + odbcValue(values.driver) + QStringLiteral(";UID=") +
                   odbcValue(values.uid) + QStringLiteral(";PWD=") + odbcValue(values.pwd) +
                   QStringLiteral(";");
    if (sterownikPostgreSQL(values.driver))
        text += QStringLiteral("DATABASE=") + odbcValue(QStringLiteral("postgres")) +
                QStringLiteral(";");
    return text;
}

// wyslany always holds the masked text, even when no connection is tried. Over-long values return
// bladDlugosciODBC's message without connecting. A failed environment or handle allocation returns
// aktywne false with an empty reply.
TestPolaczenia sprawdzPolaczenie(const OdbcValues &values)
{
    TestPolaczenia t;
    const QString tekst = tekstTestuPolaczenia(values);
    t.wyslany = zamaskujHaslo(tekst);
    if (const QString blad = bladDlugosciODBC(values); !blad.isEmpty()) {
        t.odpowiedz = blad;
        return t;
    }

    Srodowisko env;
    if (env.uchwyt() == SQL_NULL_HENV)
        return t;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env.uchwyt(), &dbc)))
        return t;
    // The login timeout is 15 seconds, so an unreachable server cannot stall the dialog
    // indefinitely.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    SQLWCHAR odpowiedz[4096] = {0};
    SQLSMALLINT dlugosc = 0;
    // utf16() is null-terminated, which SQL_NTS relies on. NOPROMPT makes the driver fail instead
    // of opening its own dialog when attributes are missing.
    const SQLRETURN r = SQLDriverConnectW(
        dbc, nullptr, const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(tekst.utf16())),
        SQL_NTS, odpowiedz, SQLSMALLINT(std::size(odpowiedz)), &dlugosc, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(r)) {
        t.aktywne = true;
        // The completed connection text the driver returns can echo the password, so it is masked
        // as well.
        t.odpowiedz = zamaskujHaslo(
            zOdbc(odpowiedz, std::min<qsizetype>(dlugosc, qsizetype(std::size(odpowiedz)) - 1)));
        SQLDisconnect(dbc);
    } else {
        // Diagnostics are read before the handle is freed below, because they live on that handle.
        t.odpowiedz = bladOdbc(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return t;
}

// A tool window with only a title bar. Controls are placed in twips, then the key filters are
// installed, the window is sized and centred, and the driver list is filled last.
ODBCIni::ODBCIni(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ODBCIni"));
    setWindowTitle(QStringLiteral("Dostęp do SQL przez ODBC"));
    setFont(czcionkaOkna());
    m_test = sprawdzPolaczenie;

    auto ramka = [this](const char *nazwa, const QString &tytul, int l, int t, int w, int h) {
        auto *g = new QGroupBox(tytul, this);
        g->setObjectName(QString::fromLatin1(nazwa));
        setTwipsGeometry(g, l, t, w, h);
        return g;
    };
    XPFrame1 = ramka("XPFrame1", QStringLiteral("Parametry połączenia"), 30, 60, 4455, 2565);
    XPFrame2 = ramka("XPFrame2", QStringLiteral("Ciąg połączenia"), 4620, 60, 4665, 945);
    XPFrame3 = ramka("XPFrame3", QStringLiteral("Odpowiedź"), 4620, 1050, 4665, 945);
    XPFrame4 = ramka("XPFrame4", QStringLiteral("Diagnoza"), 4620, 2100, 4665, 525);

    // Positions inside XPFrame1 are given relative to the frame.
    auto etykieta = [this](int element, const QString &tekst, int l, int t) {
        auto *e = new QLabel(tekst, XPFrame1);
        e->setObjectName(QStringLiteral("lblStep3_%1").arg(element));
        // Right-aligned: every label ends just before the fields.
        e->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The width 1335 - l puts every label's right edge at 1335. For example, the driver label
        // at 60 gets 1275 and the password label at 825 gets 510, both just before the fields at
        // 1395.
        setTwipsGeometry(e, l, t, 1335 - l, 255);
        lblStep3[element] = e;
    };
    etykieta(5, QStringLiteral("Sterownik ODBC:"), 60, 300);
    etykieta(6, QStringLiteral("Nazwa serwera:"), 165, 630);
    etykieta(2, QStringLiteral("Użytkownik:"), 450, 960);
    etykieta(3, QStringLiteral("Hasło:"), 825, 1290);

    cboDrivers = new QComboBox(XPFrame1);
    cboDrivers->setObjectName(QStringLiteral("cboDrivers"));
    // A driver name missing from the list can still be typed. NoInsert keeps Enter from adding it
    // to the list.
    cboDrivers->setEditable(true);
    cboDrivers->setInsertPolicy(QComboBox::NoInsert);
    setTwipsGeometry(cboDrivers, 1395, 240, 2985, 315);

    auto pole = [this](const char *nazwa, int t, int w) {
        auto *e = new QLineEdit(XPFrame1);
        e->setObjectName(QString::fromLatin1(nazwa));
        setTwipsGeometry(e, 1395, t, w, 315);
        return e;
    };
    txtServer = pole("txtServer", 570, 2985);
    txtUID = pole("txtUID", 900, 1455);
    txtPWD = pole("txtPWD", 1230, 1455);
    ustawPoleHasla(txtPWD);

    auto przycisk = [this](const char *nazwa, const QString &tekst, int l) {
        auto *b = new QPushButton(tekst, XPFrame1);
        b->setObjectName(QString::fromLatin1(nazwa));
        // With auto-default off, Enter is left to eventFilter, which picks the button. The filter
        // on each button also records which one last had focus.
        b->setAutoDefault(false);
        setTwipsGeometry(b, l, 1980, 1305, 465);
        b->installEventFilter(this);
        return b;
    };
    cmdOK = przycisk("cmdOK", QStringLiteral("&Uruchom"), 120);
    cmdCancel = przycisk("cmdCancel", QStringLiteral("&Anuluj"), 1590);
    Command1 = przycisk("Command1", QStringLiteral("&Sprawdź"), 3060);

    auto odpowiedz = [](QGroupBox *rama, int element) {
        auto *t = new QPlainTextEdit(rama);
        t->setObjectName(QStringLiteral("Text1_%1").arg(element));
        t->setReadOnly(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setTwipsGeometry(t, 60, 240, 4545, 645);
        return t;
    };
    // Text1[0] shows the connection text sent and Text1[1] the reply.
    Text1[0] = odpowiedz(XPFrame2, 0);
    Text1[1] = odpowiedz(XPFrame3, 1);

    Label1 = new QLabel(XPFrame4);
    Label1->setObjectName(QStringLiteral("Label1_4"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(czcionkaOkna(9.75));
    setTwipsGeometry(Label1, 60, 210, 4545, 285);

    connect(cmdOK, &QPushButton::clicked, this, &ODBCIni::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ODBCIni::cmdCancel_Click);
    connect(Command1, &QPushButton::clicked, this, &ODBCIni::Command1_Click);

    // The window sees every key before its controls.
    for (QWidget *w : {static_cast<QWidget *>(cboDrivers), static_cast<QWidget *>(txtServer),
                       static_cast<QWidget *>(txtUID), static_cast<QWidget *>(txtPWD)})
        w->installEventFilter(this);
    installEventFilter(this);

    // The dialog starts at the narrow width, centred on the available screen area.
    setFixedSize(twipsSize(kSzerokosc, kWysokosc));
    const QRect e = ekran();
    move(e.x() + (e.width() - width()) / 2, e.y() + (e.height() - height()) / 2);

    // The current text is saved and restored around addItems, because adding items to an empty
    // combo selects the first one and would replace what was typed.
    GetODBCDrivers();
}

// An empty function makes the test show blank results and the "probably inactive" message.
void ODBCIni::ustawTest(std::function<TestPolaczenia(const OdbcValues &)> test)
{
    m_test = std::move(test);
}

void ODBCIni::GetODBCDrivers()
{
    const QString tekst = cboDrivers->currentText();
    cboDrivers->addItems(sterownikiODBC());
    cboDrivers->setCurrentText(tekst);
}

void ODBCIni::PutODBC(const OdbcValues &values)
{
    cboDrivers->setCurrentText(values.driver);
    txtServer->setText(values.server);
    txtUID->setText(values.uid);
    txtPWD->setText(values.pwd);
}

OdbcValues ODBCIni::GetODBC() const
{
    return {cboDrivers->currentText(), txtServer->text(), txtUID->text(), txtPWD->text()};
}

void ODBCIni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The driver box gets focus each time the dialog is shown.
    cboDrivers->setFocus();
}

// The checks run in order: driver, then server, then value lengths. The first failure stops the
// dialog from being accepted.
void ODBCIni::cmdOK_Click()
{
    if (!CheckText(cboDrivers, QStringLiteral("Nie wskazano sterownika ODBC - Przerywam !")))
        return;
    if (!CheckText(txtServer, QStringLiteral("Nie wskazano serwera SQL - Przerywam !")))
        return;
    if (!wartosciMieszczaSie())
        return;
    accept();
}

// Shows bladDlugosciODBC's message through Komunikat and returns false when it reports one.
bool ODBCIni::wartosciMieszczaSie()
{
    const QString blad = bladDlugosciODBC(GetODBC());
    if (blad.isEmpty())
        return true;
    Komunikat(blad, 2);
    return false;
}

void ODBCIni::cmdCancel_Click()
{
    QDialog::reject();
}

// Escape and the window's close both end here. cmdCancel_Click calls QDialog::reject directly;
// calling reject() there would loop back into this method.
void ODBCIni::reject()
{
    cmdCancel_Click();
}

// Does nothing without a driver and a server. After the test, the window widens to kSzerokoscTestu
// and is re-centred only horizontally, keeping its vertical position. The label is black when the
// connection was active and red otherwise.
void ODBCIni::Command1_Click()
{
    const OdbcValues v = GetODBC();
    if (v.driver.isEmpty() || v.server.isEmpty())
        return;
    // The test connects at once: an over-long value would end the program there.
    if (!wartosciMieszczaSie())
        return;
    const TestPolaczenia t = m_test ? m_test(v) : TestPolaczenia{};
    Text1[0]->setPlainText(t.wyslany);
    Text1[1]->setPlainText(QString());
    Text1[1]->setPlainText(t.odpowiedz);

    setFixedSize(twipsSize(kSzerokoscTestu, kWysokosc));
    const QRect e = ekran();
    move(e.x() + (e.width() - width()) / 2, y());

    QPalette pal = Label1->palette();
    if (t.aktywne) {
        Label1->setText(QStringLiteral("Połączenie aktywne - możesz uruchamiać"));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
    } else {
        Label1->setText(QStringLiteral("Połączenie prawdopodobnie nieaktywne"));
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    }
    Label1->setPalette(pal);
}

// m_ostatniPrzycisk remembers the last button that took focus (0 OK, 1 Cancel, 2 Test). Enter in
// any watched widget presses that button, and Escape always cancels. Returning true consumes the
// key so the focused control does not handle it too.
bool ODBCIni::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == cmdOK)
            m_ostatniPrzycisk = 0;
        else if (watched == cmdCancel)
            m_ostatniPrzycisk = 1;
        else if (watched == Command1)
            m_ostatniPrzycisk = 2;
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
            cmdCancel_Click();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_ostatniPrzycisk == 1)
                cmdCancel_Click();
            else if (m_ostatniPrzycisk == 2)
                Command1_Click();
            else
                cmdOK_Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace core
