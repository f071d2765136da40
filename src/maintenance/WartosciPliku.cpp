#include "maintenance/WartosciPliku.h"

#include "core/SqlCipherDriver.h"

#include <QSqlDatabase>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace maintenance
{

QString rodzajTypu(core::ColumnType type, int size, dictionaries::RegulaWartosci regula,
                   bool serwer)
{
    if (type == core::ColumnType::Real || type == core::ColumnType::Double) {
        const QString litera = regula == dictionaries::RegulaWartosci::Kwota  ? QStringLiteral("k")
                               : regula == dictionaries::RegulaWartosci::Kurs ? QStringLiteral("w")
                                                                              : QStringLiteral("r");
        // A server's 8-byte column holds every number a file holds.
        return serwer && type == core::ColumnType::Real ? litera.toUpper() : litera;
    }
    switch (type) {
    case core::ColumnType::SmallInt:
    case core::ColumnType::Bit:
        return QStringLiteral("s");
    case core::ColumnType::Int:
        return QStringLiteral("i");
    case core::ColumnType::Real:
    case core::ColumnType::Double:
        return QStringLiteral("r");
    case core::ColumnType::VarChar:
        return QStringLiteral("v") + QString::number(size);
    case core::ColumnType::Text:
        break;
    }
    return QStringLiteral("t");
}

const char kFunkcjaTypow[] = "kolvera_zly_typ";

namespace
{

// What each column of one call may hold, read once from the call's first argument.
struct RodzajeKolumn {
    struct Rodzaj {
        char litera = 't';
        qint64 najwiecej = 0;
    };
    std::vector<Rodzaj> kolumny;
};

std::unique_ptr<RodzajeKolumn> czytajRodzaje(const char *tekst)
{
    auto r = std::make_unique<RodzajeKolumn>();
    const QList<QByteArray> czesci = QByteArray(tekst).split(',');
    for (const QByteArray &c : czesci) {
        RodzajeKolumn::Rodzaj k;
        if (!c.isEmpty()) {
            k.litera = c.at(0);
            k.najwiecej = c.mid(1).toLongLong();
        }
        r->kolumny.push_back(k);
    }
    return r;
}

// The characters of a text before its first NUL, counted as the engine's length() counts them.
qint64 znakow(const unsigned char *z)
{
    qint64 n = 0;
    while (*z) {
        ++n;
        if (*(z++) >= 0xc0) {
            while ((*z & 0xc0) == 0x80)
                ++z;
        }
    }
    return n;
}

// Whether a server's 4-byte real column gives the number back as it is: the same number, the
// number it gives back for what it keeps (a server's own archive holds those), or one that reads
// as it at the decimals it has (19,35 comes back as 19,3500004); 999 999,99 comes back as
// 1 000 000, 65 536,005 as 65 536,0078.
bool miesciCzteryBajty(double x)
{
    if (!std::isfinite(x))
        return false;
    // A number past the largest the column keeps by more than rounds to it is infinite there.
    const float cztery = float(x);
    if (!std::isfinite(cztery))
        return false;
    const double f = double(cztery);
    if (f == x)
        return true;
    // The server gives a 4-byte number back as its shortest text that reads as it (0,0000001
    // for what 1e-07 is kept as, 3,4028235e+38 for the largest): read from a server's column,
    // a number goes back into it as it was.
    {
        char krotki[32];
        const auto [koniec, blad] = std::to_chars(krotki, krotki + sizeof krotki, cztery);
        double z = 0;
        if (blad == std::errc() && std::from_chars(krotki, koniec, z).ec == std::errc() && z == x)
            return true;
    }
    if (std::fabs(x) > 1e12)
        return false;
    char tekst[64];
    const auto [koniec, blad] =
        std::to_chars(tekst, tekst + sizeof tekst, x, std::chars_format::fixed);
    if (blad != std::errc())
        return false;
    const std::string_view t(tekst, size_t(koniec - tekst));
    const size_t kropka = t.find('.');
    const int miejsc = kropka == std::string_view::npos ? 0 : int(t.size() - kropka - 1);
    if (miejsc > 6)
        return false;
    const double skala = std::pow(10.0, miejsc);
    return std::llround(f * skala) == std::llround(x * skala);
}

bool miesciTyp(const RodzajeKolumn::Rodzaj &k, sqlite3_value *v)
{
    const int typ = sqlite3_value_type(v);
    if (typ == SQLITE_NULL)
        return true;
    switch (k.litera) {
    case 's':
    case 'i': {
        if (typ != SQLITE_INTEGER)
            return false;
        const qint64 granica = k.litera == 's' ? 32767 : 2147483647;
        const qint64 x = sqlite3_value_int64(v);
        return x >= -granica - 1 && x <= granica;
    }
    case 'r':
    case 'k':
    case 'w':
        return typ == SQLITE_INTEGER || typ == SQLITE_FLOAT;
    case 'R':
    case 'K':
    case 'W':
        return (typ == SQLITE_INTEGER || typ == SQLITE_FLOAT) &&
               miesciCzteryBajty(sqlite3_value_double(v));
    case 'v': {
        if (typ != SQLITE_TEXT)
            return false;
        const unsigned char *tekst = sqlite3_value_text(v);
        // No more bytes than the limit: no more characters either, without counting them.
        return sqlite3_value_bytes(v) <= k.najwiecej || znakow(tekst) <= k.najwiecej;
    }
    default:
        return typ == SQLITE_TEXT;
    }
}

// How a value fits its column: it does, its type does not, or entry's rule refuses it.
enum class Miesci { Tak, NieTyp, NieRegula };

dictionaries::RegulaWartosci regulaRodzaju(char litera)
{
    return litera == 'k' || litera == 'K'   ? dictionaries::RegulaWartosci::Kwota
           : litera == 'w' || litera == 'W' ? dictionaries::RegulaWartosci::Kurs
                                            : dictionaries::RegulaWartosci::Brak;
}

Miesci miesci(const RodzajeKolumn::Rodzaj &k, sqlite3_value *v)
{
    if (!miesciTyp(k, v))
        return Miesci::NieTyp;
    const dictionaries::RegulaWartosci regula = regulaRodzaju(k.litera);
    if (regula == dictionaries::RegulaWartosci::Brak || sqlite3_value_type(v) == SQLITE_NULL)
        return Miesci::Tak;
    return dictionaries::bladWartosci(regula, sqlite3_value_double(v)).isEmpty()
               ? Miesci::Tak
               : Miesci::NieRegula;
}

// kolvera_zly_typ(kinds, value1, ..., valueN): the position (from 1) of the first value that its
// column cannot hold, 0 when each fits; where each is of its column's type, the position of the
// first that entry's rule refuses, negative. `kinds` names each column's kind, comma-separated:
// "s" a small integer (and a bit), "i" an integer, "r" a number, "k" an amount, "w" an exchange
// rate ("R", "K", "W" those of a server's 4-byte real column), "v<n>" a text of at most n
// characters, "t" a text; an empty value (NULL) fits any. One call per row instead of a
// condition per column: on a million bookings the check of their values takes a third of the
// time.
void zlyTyp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1) {
        sqlite3_result_error(ctx, "kolvera_zly_typ: no kinds", -1);
        return;
    }
    // The kinds are read once per statement: the engine keeps them with the constant argument.
    std::unique_ptr<RodzajeKolumn> wlasne;
    auto *rodzaje = static_cast<RodzajeKolumn *>(sqlite3_get_auxdata(ctx, 0));
    if (!rodzaje) {
        const auto *tekst = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        wlasne = czytajRodzaje(tekst ? tekst : "");
        rodzaje = wlasne.get();
    }
    if (int(rodzaje->kolumny.size()) != argc - 1) {
        sqlite3_result_error(ctx, "kolvera_zly_typ: kinds and values differ in number", -1);
        return;
    }
    int zly = 0;
    for (int i = 1; i < argc; ++i) {
        const Miesci m = miesci(rodzaje->kolumny[size_t(i - 1)], argv[i]);
        if (m == Miesci::NieTyp) {
            zly = i;
            break;
        }
        if (m == Miesci::NieRegula && !zly)
            zly = -i;
    }
    sqlite3_result_int(ctx, zly);
    if (wlasne)
        sqlite3_set_auxdata(ctx, 0, wlasne.release(),
                            [](void *p) { delete static_cast<RodzajeKolumn *>(p); });
}

} // namespace

bool zarejestrujKontroleTypow(QSqlDatabase db)
{
    const auto *driver = qobject_cast<const core::SqlCipherDriver *>(db.driver());
    sqlite3 *uchwyt = driver ? driver->connection() : nullptr;
    return uchwyt &&
           sqlite3_create_function(uchwyt, kFunkcjaTypow, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, zlyTyp, nullptr, nullptr) == SQLITE_OK;
}

QString opisTypu(core::ColumnType type, int size)
{
    switch (type) {
    case core::ColumnType::SmallInt:
    case core::ColumnType::Bit:
    case core::ColumnType::Int:
        return QStringLiteral("liczba całkowita");
    case core::ColumnType::Real:
    case core::ColumnType::Double:
        return QStringLiteral("liczba");
    case core::ColumnType::VarChar:
        return QStringLiteral("tekst do %1 znaków").arg(size);
    case core::ColumnType::Text:
        return QStringLiteral("tekst");
    }
    return QString();
}

} // namespace maintenance
