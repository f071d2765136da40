/*
 * Stores the options password in the first settings record as a salted PBKDF2-SHA256 string and
 * checks entries against it, and shows the small window that asks for it. SprawdzHasloOpcji reads
 * the record, lets the user in unasked when the record is readable but holds no password, and
 * otherwise asks through the dialog host and compares the entry with the hash or, lacking one,
 * with the old clear column. A success is kept in state().OpcjeOdblokowane, so later calls return
 * at once. ustawHasloOpcji and MigrujHasloOpcji both write through writeStored, which sets the
 * hash and clears the old column together.
 */
#include "core/HasloForm.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/PoleHasla.h"
#include "core/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>

namespace core
{

namespace
{

// The stored string carries its own iteration count, so changing kIterations affects only hashes
// made afterwards; older ones still verify with the count they hold.
const QString kPrefix = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Every byte difference is ORed into one value and the loop always runs the full length, so the
// time taken does not depend on where the first differing byte lies; only a size mismatch returns
// early.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// What the settings record holds of the options password.
struct StoredPassword {
    bool readable = false;
    QVariant id;
    QVariant clear; // the old clear column
    QVariant hash;  // absent when the column is missing
    bool hasHashColumn = false;

    // A non-empty hash counts first; the clear column matters only when there is no hash.
    bool isSet() const
    {
        if (!hash.isNull() && !hash.toString().isEmpty())
            return true;
        // An empty clear text could never be typed (an empty entry is refused), so it counts as
        // no password rather than as a lock nobody can open.
        return !clear.isNull() && !clear.toString().isEmpty();
    }
};

// A failed query leaves readable false; an empty table gives readable true with a null id. Only
// the row with the lowest ID is read, and a missing column leaves its value null.
StoredPassword readStored()
{
    StoredPassword s;
    QSqlQuery q(ConBaza());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM TS_Ustawienia ORDER BY ID")))
        return s;
    s.readable = true;
    if (!q.next())
        return s;
    const QSqlRecord r = q.record();
    s.id = r.value(QStringLiteral("ID"));
    if (r.indexOf(QStringLiteral("Password")) >= 0)
        s.clear = r.value(QStringLiteral("Password"));
    s.hasHashColumn = r.indexOf(QStringLiteral("HasloHash")) >= 0;
    if (s.hasHashColumn)
        s.hash = r.value(QStringLiteral("HasloHash"));
    return s;
}

// The bind order follows the placeholders: the hash, a null string for the old Password column,
// then the row's ID.
bool writeStored(const QVariant &id, const QVariant &hash)
{
    QSqlQuery u(ConBaza());
    if (!u.prepare(QStringLiteral("UPDATE TS_Ustawienia SET HasloHash=?, Password=? WHERE ID=?")))
        return false;
    u.addBindValue(hash);
    u.addBindValue(QVariant(QMetaType(QMetaType::QString)));
    u.addBindValue(id);
    return u.exec();
}

// A null variant of string type, so the bound parameter is written as SQL NULL.
QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

void odmowa(const QString &tekst)
{
    Komunikat(tekst, 0, 0);
}

} // namespace

// 16 random bytes become 24 Base64 characters and the 32-byte key 44, giving
// "pbkdf2-sha256$60000$" followed by those two fields separated by "$".
QString skrotHasla(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(password, salt, kIterations);
    return kPrefix + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(key.toBase64());
}

// Any malformed string returns false: not exactly four fields, a wrong prefix, an iteration count
// outside 1 to 10,000,000, an empty salt or a key that is not 32 bytes.
bool zgodneHaslo(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kPrefix)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), key);
}

// When the record cannot be read, the password is still asked for, but with neither hash nor clear
// text every entry fails to match, so access is refused.
bool SprawdzHasloOpcji()
{
    CoreState &s = state();
    if (s.OpcjeOdblokowane)
        return true;

    const StoredPassword stored = readStored();
    if (stored.readable && !stored.isSet()) {
        s.OpcjeOdblokowane = true;
        return true;
    }

    const QString wpis = dialogHost().askPassword();
    if (wpis.isEmpty()) {
        odmowa(QStringLiteral("Nie wprowadzono hasła - brak dostępu do opcji!"));
        return false;
    }
    // Exact comparison: case, blanks and every character count.
    bool zgodne = false;
    // When a hash exists, the clear column is ignored even if it still holds text.
    if (!stored.hash.isNull() && !stored.hash.toString().isEmpty())
        zgodne = zgodneHaslo(wpis, stored.hash.toString());
    else if (!stored.clear.isNull())
        zgodne = wpis == stored.clear.toString();
    if (!zgodne) {
        odmowa(QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!"));
        return false;
    }
    s.OpcjeOdblokowane = true;
    return true;
}

// A blank or whitespace-only password stores NULL and so removes the password; any other is hashed
// untrimmed. Returns false without writing when there is no readable row or no hash column.
bool ustawHasloOpcji(const QString &password)
{
    const StoredPassword stored = readStored();
    if (!stored.readable || stored.id.isNull() || !stored.hasHashColumn)
        return false;
    const bool brak = password.trimmed().isEmpty();
    return writeStored(stored.id, brak ? nullText() : QVariant(skrotHasla(password)));
}

// Runs only while the clear column is non-null; the write nulls it, so a second call does nothing.
// An empty clear text becomes a NULL hash, matching isSet's rule.
void MigrujHasloOpcji()
{
    const StoredPassword stored = readStored();
    if (!stored.readable || stored.id.isNull() || !stored.hasHashColumn || stored.clear.isNull())
        return;
    const QString clear = stored.clear.toString();
    // The hash and the cleared column are written by one statement: never the one without the
    // other.
    writeStored(stored.id, clear.isEmpty() ? nullText() : QVariant(skrotHasla(clear)));
}

// The window.

namespace
{
QFont czcionka()
{
    // "Microsoft Sans Serif" 9.75 pt; Liberation Sans stands in for it.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9.75);
    return f;
}
} // namespace

HasloForm::HasloForm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HasloForm"));
    setWindowTitle(QStringLiteral("Wprowadź hasło"));
    setFont(czcionka());
    // 4275 wide outside; the client area below the caption holds the 435-high button.
    setFixedSize(twipsSize(4275 - 90, 480));

    Label1 = new QLabel(QStringLiteral("Hasło:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setTwipsGeometry(Label1, 150, 105, 660, 255);

    XPText1 = new QLineEdit(this);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    ustawPoleHasla(XPText1);
    setTwipsGeometry(XPText1, 840, 60, 2205, 345);

    XPButton1 = new QPushButton(QStringLiteral("Dalej>>"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    // Enter is handled by the event filter below, not by a default button.
    XPButton1->setAutoDefault(false);
    setTwipsGeometry(XPButton1, 3150, 15, 945, 435);

    connect(XPButton1, &QPushButton::clicked, this, &HasloForm::XPButton1_Click);
    for (QObject *o : {static_cast<QObject *>(XPText1), static_cast<QObject *>(XPButton1)})
        o->installEventFilter(this);

    const CoreState &s = state();
    // The state's positioning callback is used unless a second monitor is present or the window
    // mode is UstawStart; otherwise the window is centred in the primary screen's available area.
    if (s.UstawPozycjeOkna && !s.JestDrugiMonitor && s.TrybOkna != QLatin1String("UstawStart")) {
        s.UstawPozycjeOkna(this);
    } else if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    XPText1->setFocus();
}

QString HasloForm::haslo() const
{
    // Empty unless the dialog was accepted, so a closed window reads as no entry.
    return result() == QDialog::Accepted ? XPText1->text() : QString();
}

void HasloForm::XPButton1_Click()
{
    accept();
}

void HasloForm::reject()
{
    // The close box: the caller reads an empty text.
    XPText1->clear();
    QDialog::reject();
}

// Installed on the text field and the button. Enter accepts with the typed text; Escape clears the
// field and then accepts, so the caller sees an accepted dialog with an empty text. Returning true
// keeps the key from reaching the widget itself.
bool HasloForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            XPButton1_Click();
            return true;
        case Qt::Key_Escape:
            XPText1->clear();
            XPButton1_Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace core
