/*
 * Helpers for windows: field validators, reading of numbers, dates and times in the default
 * locale, ordering of mixed values, file lookup with wildcards, and small text and widget tasks.
 * Each Check function reads its field through tekstPola and applies czyLiczba or czyData where
 * needed. On failure it ends in odrzuc, which returns false so the validator can return that
 * result directly. MaxV and MinV rest on porownaj, and FileExists matches wildcard names through
 * wzorzecNazwy.
 */
#include "core/Utils.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QThread>
#include <QTime>

#include <cmath>
#include <optional>

namespace core
{

namespace
{

// The common end of a failed check: beep, the message with the error icon, focus on the field.
bool odrzuc(QWidget *ctl, const QString &message)
{
    dialogHost().beep();
    Komunikat(message, 2, 0);
    if (ctl)
        ctl->setFocus();
    return false;
}

// Day and month also without a leading zero: "5.1.2024" as well as "05.01.2024".
QString bezZer(QString format)
{
    // Only the two-letter numeric fields; "ddd" and "MMM" are names. Compiled once: every date
    // check builds the formats, and compiling these was most of checking a date.
    static const QRegularExpression dzien(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression miesiac(QStringLiteral("(?<!M)MM(?!M)"));
    // The lookarounds leave longer runs alone: "dd.MM.yyyy" becomes "d.M.yyyy", while "dddd" and
    // "MMMM" stay.
    format.replace(dzien, QStringLiteral("d"));
    return format.replace(miesiac, QStringLiteral("M"));
}

QStringList formatyDat()
{
    const QLocale l;
    QStringList f{QStringLiteral("yyyy-MM-dd"),        QStringLiteral("yyyy-M-d"),
                  l.dateFormat(QLocale::ShortFormat),  l.dateFormat(QLocale::LongFormat),
                  l.dateFormat(QLocale::NarrowFormat), bezZer(l.dateFormat(QLocale::ShortFormat))};
    // Locale formats that coincide with each other or with the fixed ones are tried only once.
    f.removeDuplicates();
    return f;
}

QStringList formatyCzasu()
{
    const QLocale l;
    return {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), l.timeFormat(QLocale::ShortFormat),
            l.timeFormat(QLocale::LongFormat), l.timeFormat(QLocale::NarrowFormat)};
}

bool jestData(const QString &t)
{
    const QLocale l;
    // Any one format that parses is enough. The fixed ISO forms come first.
    for (const QString &f : formatyDat())
        if (l.toDate(t, f).isValid())
            return true;
    return false;
}

bool jestCzas(const QString &t)
{
    const QLocale l;
    for (const QString &f : formatyCzasu())
        if (l.toTime(t, f).isValid())
            return true;
    return false;
}

// Only the stored type counts: a QString holding "12" is not numeric here.
bool jestLiczbowy(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool jestTekstem(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

std::optional<double> jakoLiczba(const QVariant &v)
{
    if (jestLiczbowy(v))
        return v.toDouble();
    if (jestTekstem(v)) {
        bool ok = false;
        // Text is trimmed and read in the default locale; under a comma-decimal locale, " 3,5 "
        // gives 3.5.
        const double d = QLocale().toDouble(v.toString().trimmed(), &ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// -1, 0 or 1. A number and a text that reads as a number compare by value; a number is smaller
// than a text that does not; two texts compare character by character.
int porownaj(const QVariant &a, const QVariant &b)
{
    // Example: 5 against "12" gives -1 by value, 5 against "abc" gives -1, and "abc" against 5
    // gives 1. Two texts "10" and "9" never reach this branch, so they compare as text and "10"
    // comes first.
    if (jestLiczbowy(a) || jestLiczbowy(b)) {
        const auto x = jakoLiczba(a);
        const auto y = jakoLiczba(b);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        if (x && jestTekstem(b))
            return -1;
        if (y && jestTekstem(a))
            return 1;
    }
    if (jestTekstem(a) && jestTekstem(b)) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Pairs of other types fall back to Qt's comparison; unordered pairs count as equal.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

QRegularExpression wzorzecNazwy(const QString &wzorzec)
{
    QString re;
    // Example: "a*.txt" becomes "a.*\.txt", anchored so it must match the whole name.
    for (const QChar c : wzorzec) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
#ifdef Q_OS_WIN
    const auto opcje = QRegularExpression::CaseInsensitiveOption;
#else
    const auto opcje = QRegularExpression::NoPatternOption;
#endif
    return QRegularExpression(QRegularExpression::anchoredPattern(re), opcje);
}

} // namespace

QString tekstPola(const QWidget *ctl)
{
    if (!ctl)
        return QString();
    if (auto *e = qobject_cast<const QLineEdit *>(ctl))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->currentText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(ctl))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(ctl))
        return t->toPlainText();
    // Other widgets answer with their "text" property; one without it gives empty text.
    return ctl->property("text").toString();
}

bool czyLiczba(const QString &text)
{
    bool ok = false;
    const double d = QLocale().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" read as doubles, but no box means them, and nothing can be stored or
    // computed from them.
    return ok && std::isfinite(d);
}

bool czyData(const QString &text)
{
    // simplified() collapses inner white space to single blanks, so the last blank separates date
    // from time.
    const QString t = text.simplified();
    if (t.isEmpty())
        return false;
    if (jestData(t) || jestCzas(t))
        return true;
    // A date followed by a time of day.
    const qsizetype spacja = t.lastIndexOf(QLatin1Char(' '));
    // Example: "2024-01-05 12:30" splits into "2024-01-05" and "12:30". A leading blank cannot
    // occur after simplified(), so spacja > 0 only excludes "not found".
    return spacja > 0 && jestData(t.left(spacja)) && jestCzas(t.mid(spacja + 1));
}

bool CheckText(QWidget *ctl, const QString &message)
{
    // A null field fails as well; odrzuc then only beeps and shows the message.
    if (ctl && !tekstPola(ctl).isEmpty())
        return true;
    return odrzuc(ctl, message);
}

bool CheckNumber(QWidget *ctl, const QString &message)
{
    if (ctl && czyLiczba(tekstPola(ctl)))
        return true;
    return odrzuc(ctl, message);
}

bool CheckDate(QWidget *ctl, const QString &message)
{
    if (ctl && czyData(tekstPola(ctl)))
        return true;
    return odrzuc(ctl, message);
}

void WskazPlik()
{
    CoreState &s = state();
    // Cleared first, so the result stays empty if the dialog gives nothing.
    s.ZwrotnyTekst.clear();
    QString sciezka = dialogHost().openFile(s.DialogPliku);
    // Trailing NUL characters returned with the path are cut off.
    while (sciezka.endsWith(QChar(0)))
        sciezka.chop(1);
    s.ZwrotnyTekst = sciezka;
}

int FileExists(const QString &path)
{
    const QString sciezka = QDir::fromNativeSeparators(path);
    const qsizetype ukosnik = sciezka.lastIndexOf(QLatin1Char('/'));
    const QString nazwa = sciezka.mid(ukosnik + 1);
    // A path ending in a separator names no file and gives 0.
    if (nazwa.isEmpty())
        return 0;

    if (!nazwa.contains(QLatin1Char('*')) && !nazwa.contains(QLatin1Char('?'))) {
        const QFileInfo fi(sciezka);
        // Example: "ODBC.ini" as a visible ordinary file gives 8; a folder or hidden file gives 0.
        return fi.isFile() && !fi.isHidden() ? int(fi.fileName().size()) : 0;
    }

    // A bare name with wildcards is looked up in the current folder.
    const QDir katalog(ukosnik < 0 ? QStringLiteral(".") : sciezka.left(ukosnik + 1));
    const QRegularExpression wzorzec = wzorzecNazwy(nazwa);
    // QDir::Files without QDir::Hidden and QDir::System: ordinary files only.
    const QStringList pliki = katalog.entryList(QDir::Files, QDir::Name);
    // The list is sorted by name, so the first match in name order decides the length returned.
    for (const QString &plik : pliki)
        if (wzorzec.match(plik).hasMatch())
            return int(plik.size());
    return 0;
}

void Czekaj(int ms)
{
    // A monotonic timer: no wrap-around to worry about, however long the machine has been up.
    QElapsedTimer zegar;
    zegar.start();
    // Sleeps in 1 ms steps until the time has passed; zero or a negative ms returns at once.
    while (zegar.elapsed() < ms)
        QThread::msleep(1);
}

void Zaznacz(QLineEdit *ctl)
{
    if (ctl)
        ctl->setSelection(0, int(ctl->text().size()));
}

QVariant MaxV(const QVariant &a, const QVariant &b)
{
    // Arguments are swapped so that equal values return a.
    return porownaj(b, a) > 0 ? b : a;
}

QVariant MinV(const QVariant &a, const QVariant &b)
{
    // Only a strictly larger a is replaced, so ties return a.
    return porownaj(a, b) > 0 ? b : a;
}

void KopiujCombo(QComboBox *target, const QComboBox *source)
{
    if (!target || !source)
        return;
    target->clear();
    // Only the item texts are copied.
    for (int i = 0; i < source->count(); ++i)
        target->addItem(source->itemText(i));
}

void KopiujCombo(QListWidget *target, const QComboBox *source)
{
    if (!target || !source)
        return;
    target->clear();
    for (int i = 0; i < source->count(); ++i)
        target->addItem(source->itemText(i));
}

QString TylkoCyfry(const QString &text)
{
    QString wynik;
    // Only ASCII digits are kept: "12-34 a" gives "1234".
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            wynik += c;
    return wynik;
}

QString UsunSpacje(const QString &text)
{
    QString wynik;
    wynik.reserve(text.size());
    for (const QChar c : text) {
        // Example: "  a   b  " becomes " a b " here, then "a b" below.
        if (c == QLatin1Char(' ') && wynik.endsWith(QLatin1Char(' ')))
            continue;
        wynik += c;
    }
    // At most one blank is left at either end.
    if (wynik.startsWith(QLatin1Char(' ')))
        wynik.remove(0, 1);
    if (wynik.endsWith(QLatin1Char(' ')))
        wynik.chop(1);
    return wynik;
}

} // namespace core
