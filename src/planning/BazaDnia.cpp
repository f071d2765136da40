#include "planning/BazaDnia.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Schema.h"
#include "core/KopiujTabele.h"
#include "core/SqlCipherDriver.h"
#include "planning/PlanningState.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace planning
{

namespace
{

const QString kTabela = QStringLiteral("TS_Zgloszenia");
// The builder's own connection: never the main one, never the open day database.
const QString kConBudowy = QStringLiteral("ConKopiaDnia");

QString tekstBledu(const QSqlError &e, const QString &zastepczy)
{
    const QString t = core::opisBledu(e).trimmed();
    return t.isEmpty() ? zastepczy : t;
}

WynikDnia bladDnia(const QSqlError &e, const QString &zastepczy)
{
    return {false, tekstBledu(e, zastepczy), e.nativeErrorCode()};
}

bool nazwaPlikuDnia(const QString &nazwa)
{
    static const QRegularExpression wzor(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\.db$"));
    return wzor.match(nazwa).hasMatch();
}

// The schema name of the day file being built while it is attached to the main connection.
const QString kSchematDnia = QStringLiteral("kolvera_dzien");

// The rows copied inside the engine: the new plain day file attached to the open main
// connection (a plain file derives no key, while attaching the encrypted main file to the day
// file's connection would derive it again) and filled by one statement. No answer when this is
// not possible (a server database, a refused attach, the main connection inside a
// transaction): the rows then go over one by one.
std::optional<core::CopyResult> kopiujWSilniku(QSqlDatabase zrodlo, const QString &plik,
                                                      const core::Condition &warunek)
{
    if (zrodlo.driverName() != QLatin1String(core::kSqlCipherDriverName))
        return std::nullopt;
    QSqlQuery dolacz(zrodlo);
    dolacz.prepare(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ''").arg(kSchematDnia));
    dolacz.addBindValue(plik);
    if (!dolacz.exec())
        return std::nullopt;
    dolacz.finish();
    // The file is whole only once built, so nothing of it waits for the disk before then.
    QSqlQuery(zrodlo).exec(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(kSchematDnia));
    QSqlQuery(zrodlo).exec(QStringLiteral("PRAGMA %1.journal_mode = MEMORY").arg(kSchematDnia));
    core::CopyResult kopia = core::copyTableInEngine(
        zrodlo, QStringLiteral("main"), kTabela, warunek, true, kSchematDnia);
    QSqlQuery odlacz(zrodlo);
    // The main connection must not keep the file: it is renamed, and its rows are personal.
    if (!odlacz.exec(QStringLiteral("DETACH DATABASE %1").arg(kSchematDnia)) && kopia.ok)
        kopia = {false, kopia.read, tekstBledu(odlacz.lastError(), QStringLiteral("DETACH"))};
    return kopia;
}

WynikDnia wypelnij(QSqlDatabase zrodlo, QSqlDatabase cel, const QString &plik, const QString &d1,
                   const QString &d2)
{
    const int indeks = core::schemaIndexOf(kTabela);
    // A part that a failure or a crash leaves is deleted, never read: its steps need not wait
    // for the disk. The last one does (below), so that the file is on the disk when renamed.
    QSqlQuery(cel).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    QSqlQuery(cel).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    {
        core::Transaction tx(cel);
        if (!tx.isActive())
            return {false,
                    tekstBledu(cel.lastError(), QStringLiteral("Nie można rozpocząć zapisu."))};
        if (!core::CreateTable(cel, kTabela) || !core::AddMissingFields(cel, kTabela, indeks)
            || !tx.commit())
            return {false, tekstBledu(cel.lastError(),
                                      QStringLiteral("Nie udało się utworzyć tabeli w pliku."))};
    }
    const core::Condition dni{QStringLiteral("Data=? OR Data=?"), {d1, d2}};
    // Before the build connection's transaction, which would keep the main connection out.
    std::optional<core::CopyResult> kopia = kopiujWSilniku(zrodlo, plik, dni);
    if (kopia && !kopia->ok)
        return {false, kopia->error};
    QSqlQuery(cel).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    core::Transaction tx(cel);
    if (!tx.isActive())
        return {false, tekstBledu(cel.lastError(), QStringLiteral("Nie można rozpocząć zapisu."))};
    if (!kopia) {
        kopia = core::KopiujTabele(zrodlo, cel, kTabela, dni, true);
        if (!kopia->ok)
            return {false, kopia->error};
    }
    // The indexes come after the rows: building them once is cheaper than keeping them up.
    if (!core::AddMissingIndexes(cel))
        return {false, tekstBledu(cel.lastError(), QStringLiteral("CREATE INDEX"))};
    if (!tx.commit())
        return {false, tekstBledu(cel.lastError(), QStringLiteral("Nie udało się zapisać pliku."))};
    return {true, QString()};
}

void usunInneDni(const QString &katalog, const QString &zostaje)
{
    const QFileInfoList pliki = QDir(katalog).entryInfoList(QDir::Files);
    for (const QFileInfo &plik : pliki) {
        if (plik.fileName() != zostaje && nazwaPlikuDnia(plik.fileName()))
            QFile::remove(plik.absoluteFilePath());
    }
}

bool zbudujPonownie(QString *blad)
{
    const PlanningState &rs = planningState();
    const WynikDnia w = OpenDzien(rs.DataWyjazduBudowy, rs.DataPowrotuBudowy);
    if (!w.ok && blad)
        *blad = w.blad;
    return w.ok;
}

} // namespace

QString plikDnia(const QString &dataWyjazdu)
{
    const QDate d = QDate::fromString(dataWyjazdu, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d.toString(QStringLiteral("yyyy-MM-dd")) != dataWyjazdu)
        return QString();
    const QString katalog = core::state().KatalogRoboczy;
    if (katalog.isEmpty())
        return QString();
    return QDir(katalog).filePath(dataWyjazdu + QStringLiteral(".db"));
}

bool resztkaBudowyDnia(const QString &name)
{
    static const QRegularExpression wzor =
        core::wzorNazwPlikow(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\.db\\.part(-journal)?$"));
    return wzor.match(name).hasMatch();
}

WynikDnia OpenDzien(const QString &dataWyjazdu, const QString &dataPowrotu)
{
    core::closeConnection(core::kConDzien);
    PlanningState &rs = planningState();
    // Copies: the gate's build passes the remembered dates themselves.
    const QString wyjazd = dataWyjazdu;
    const QString powrot = dataPowrotu;
    rs.DataWyjazdu.clear();
    rs.DataPowrotu.clear();

    const QString sciezka = plikDnia(wyjazd);
    if (sciezka.isEmpty())
        return {false, QStringLiteral("Nieprawidłowa data wyjazdu: \"%1\".").arg(wyjazd)};
    // From now on the gate of the day database builds these dates again whenever the file is
    // stale or missing.
    rs.DataWyjazduBudowy = wyjazd;
    rs.DataPowrotuBudowy = powrot;
    if (!core::state().zbudujBazeDnia)
        core::state().zbudujBazeDnia = &zbudujPonownie;
    QSqlDatabase zrodlo = core::ConBaza();
    if (!zrodlo.isOpen())
        return {false, QStringLiteral("Baza danych nie jest otwarta.")};
    const QString katalog = QFileInfo(sciezka).absolutePath();
    if (!core::createOwnerOnlyFolder(katalog))
        return {false, QStringLiteral("Nie można utworzyć folderu %1.").arg(katalog)};
    // The file of this date goes first: whatever happens next, no stale copy stays readable.
    QFile stary(sciezka);
    if (stary.exists() && !stary.remove())
        return {false, stary.errorString()};
    // Parts left by a build that never ended (of any date) hold personal data too.
    for (const QFileInfo &f :
         QDir(katalog).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (resztkaBudowyDnia(f.fileName()))
            QFile::remove(f.absoluteFilePath());
    }
    const QString czesc = sciezka + QStringLiteral(".part");

    WynikDnia wynik;
    {
        QString blad;
        // Owner-only from its first byte; the engine's journal takes the same rights.
        if (!core::createOwnerOnly(czesc))
            wynik = {false, QStringLiteral("Nie można utworzyć pliku %1.").arg(czesc)};
        // Not locked for itself alone: the main connection writes the rows into it.
        else if (core::openDatabaseFile(kConBudowy, czesc, QString(), true, false, &blad))
            wynik = wypelnij(zrodlo, QSqlDatabase::database(kConBudowy, false), czesc, wyjazd,
                             powrot);
        else
            wynik = {false, blad};
    }
    core::closeConnection(kConBudowy);
    if (core::ArchiveProgress *postep = core::state().postep)
        postep->setStatus(QString());

    if (!wynik.ok) {
        QFile::remove(czesc);
        return wynik;
    }
    QFile zbudowany(czesc);
    if (!zbudowany.rename(sciezka)) {
        const QString blad = zbudowany.errorString();
        QFile::remove(czesc);
        return {false, blad};
    }
    QFile::setPermissions(sciezka, QFile::ReadOwner | QFile::WriteOwner);
    QString blad;
    if (!core::openDatabaseFile(core::kConDzien, sciezka, QString(), false, false, &blad)) {
        core::closeConnection(core::kConDzien);
        QFile::remove(sciezka);
        return {false, blad};
    }
    rs.DataWyjazdu = wyjazd;
    rs.DataPowrotu = powrot;
    if (core::state().BazaDniaNieaktualna)
        ++rs.BudowaBazyDnia;
    core::state().BazaDniaNieaktualna = false;
    usunInneDni(katalog, QFileInfo(sciezka).fileName());
    return {true, QString()};
}

bool bazaDniaDla(const QString &dataWyjazdu, const QString &dataPowrotu)
{
    const PlanningState &rs = planningState();
    if (core::state().BazaDniaNieaktualna || dataWyjazdu != rs.DataWyjazdu ||
        dataPowrotu != rs.DataPowrotu)
        return false;
    const QSqlDatabase dzien = QSqlDatabase::database(core::kConDzien, false);
    return dzien.isOpen() && QFileInfo::exists(dzien.databaseName());
}

WynikDnia PrzepiszWierszDnia(int id)
{
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen())
        return {false, QStringLiteral("Baza dnia nie jest otwarta.")};
    QSqlQuery z(core::ConBaza());
    z.setForwardOnly(true);
    if (!z.prepare(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE ID=?")))
        return bladDnia(z.lastError(), kTabela);
    z.addBindValue(id);
    if (!z.exec())
        return bladDnia(z.lastError(), kTabela);

    // The day table's columns by the schema's spelling; a server may name them in lower case.
    QStringList kolumny;
    QVariantList wartosci;
    bool jest = z.next();
    if (jest) {
        const QSqlRecord rekord = z.record();
        QVariantList wszystkie;
        for (int i = 0; i < rekord.count(); ++i)
            wszystkie << z.value(i);
        QStringList nazwy{QStringLiteral("ID")};
        for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(kTabela)))
            nazwy << c.name;
        nazwy << QStringLiteral("IDTemp");
        for (const QString &n : nazwy) {
            const int i = rekord.indexOf(n);
            // A Null value is left out, so the column keeps its default (as the build does).
            if (i >= 0 && !wszystkie.at(i).isNull()) {
                kolumny << n;
                wartosci << wszystkie.at(i);
            }
        }
        const QString data = wszystkie.value(rekord.indexOf(QStringLiteral("Data"))).toString();
        const PlanningState &rs = planningState();
        jest = data == rs.DataWyjazdu || data == rs.DataPowrotu;
    }
    z.finish();

    QSqlQuery usun(dzien);
    usun.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"));
    usun.addBindValue(id);
    if (!usun.exec())
        return bladDnia(usun.lastError(), kTabela);
    if (jest) {
        QString blad;
        if (core::insertRow(dzien, kTabela, kolumny, wartosci, &blad) <= 0) {
            WynikDnia w = bladDnia(dzien.lastError(), kTabela);
            if (!blad.isEmpty())
                w.blad = blad;
            return w;
        }
    }
    return {true, QString()};
}

namespace
{

// The day rows of these bookings rewritten from their main rows in one transaction of the day
// file: all of them, or none when one fails.
WynikDnia przepiszWiersze(const QList<int> &ids)
{
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen())
        return {false, QStringLiteral("Baza dnia nie jest otwarta.")};
    core::Transaction tx(dzien);
    if (!tx.isActive())
        return bladDnia(dzien.lastError(), kTabela);
    for (int id : ids) {
        const WynikDnia w = PrzepiszWierszDnia(id);
        if (!w.ok)
            return w;
    }
    if (!tx.commit())
        return bladDnia(dzien.lastError(), kTabela);
    return {true, QString()};
}

} // namespace

WynikDnia OdswiezWierszDnia(int id)
{
    return przepiszWiersze({id});
}

WynikDnia odswiezWybor(const core::Warunek &warunek)
{
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen())
        return {false, QStringLiteral("Baza dnia nie jest otwarta.")};
    QSet<int> ids;
    for (QSqlDatabase db : {core::ConBaza(), dzien}) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The condition is the program's own text with bound values.
        if (!q.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE ") + warunek.sql))
            return bladDnia(q.lastError(), kTabela);
        for (const QVariant &v : warunek.wartosci)
            q.addBindValue(v);
        if (!q.exec())
            return bladDnia(q.lastError(), kTabela);
        while (q.next())
            ids.insert(q.value(0).toInt());
        if (q.lastError().isValid())
            return bladDnia(q.lastError(), kTabela);
    }
    return przepiszWiersze(ids.values());
}

void bladBazy(WynikRazem &w, const QSqlError &e, const QString &zastepczy)
{
    w.ok = false;
    w.numer = e.nativeErrorCode();
    w.opis = core::opisBledu(e).trimmed();
    if (w.opis.isEmpty())
        w.opis = zastepczy.trimmed();
}

WynikRazem zapiszRazem(const ZapisGlowny &zapis)
{
    WynikRazem w;
    const auto gotowy = [&w] {
        if (w.numer.isEmpty())
            w.numer = QStringLiteral("0");
        if (w.opis.isEmpty())
            w.opis = QStringLiteral("Nieznany błąd bazy danych.");
        return w;
    };
    // The IDs the writer names were read while the day file was what it was: a stale one is
    // built again, and the write refused, since its IDs may name other bookings now.
    const bool nieaktualna = core::state().BazaDniaNieaktualna;
    if (!core::BazaDniaGotowa(&w.opis))
        return gotowy();
    if (nieaktualna) {
        w.bazaDniaOdnowiona = true;
        w.opis = QStringLiteral("Baza dnia była nieaktualna i została utworzona ponownie. "
                                "Powtórz zmianę.");
        return gotowy();
    }
    QSqlDatabase baza = core::ConBaza();
    QSqlDatabase dzien = core::ConDzien();
    core::Transaction tx(baza);
    if (!tx.isActive()) {
        bladBazy(w, baza.lastError(), tx.error());
        return gotowy();
    }
    QVector<int> wiersze;
    if (!zapis(baza, wiersze, w)) {
        w.ok = false;
        return gotowy();
    }
    QVector<int> zrobione;
    {
        // Each day row is built from its main row as this transaction sees it, all in one
        // transaction of the day file, committed before the main one.
        core::Transaction txDnia(dzien);
        if (!txDnia.isActive()) {
            bladBazy(w, dzien.lastError(), txDnia.error());
            return gotowy();
        }
        for (int id : std::as_const(wiersze)) {
            if (zrobione.contains(id))
                continue;
            const WynikDnia d = PrzepiszWierszDnia(id);
            if (!d.ok) {
                w.numer = d.numer;
                w.opis = d.blad;
                return gotowy();
            }
            zrobione << id;
        }
        if (!txDnia.commit()) {
            bladBazy(w, dzien.lastError(), txDnia.error());
            return gotowy();
        }
    }
    if (!tx.commit()) {
        // The commit's own error: the connection's last one is that of the rollback after it
        // (none active, when the engine rolled back already), which says nothing of why.
        bladBazy(w, QSqlError(), tx.error());
        // The main rows stayed as they were: the day rows go back to them. Where that fails
        // too, the day file is ahead of the main one: it is built again before its next use.
        for (int id : std::as_const(zrobione)) {
            if (!OdswiezWierszDnia(id).ok)
                core::state().BazaDniaNieaktualna = true;
        }
        return gotowy();
    }
    w.ok = true;
    w.numer.clear();
    w.opis.clear();
    return w;
}

} // namespace planning
