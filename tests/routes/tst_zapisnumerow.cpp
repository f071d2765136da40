// The write of a stop list's numbers changes each row only over the number the list showed: a
// number that finds no such row (a stop not on the list, or one the same write already changed)
// refuses the whole write, and nothing of it stays in either database.

#include "../mainwindow/MainWindowTestSupport.h"

#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"
#include "routes/Przystanki.h"

#include <QtTest>

namespace
{
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");
constexpr int kAuto = 3;
constexpr int kInneAuto = 4;

// A stop of stage 1 (pick-up leg) of the departure date.
int stop(int auto_, int lp)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {"Data", "TempKraj", "Co", "Ilosc", "A1", "Lp1"},
                           {D, 0, "O", 1, auto_, lp});
}

QVariantList numery(QSqlDatabase db, const QVector<int> &ids)
{
    QVariantList l;
    for (int id : ids) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Lp1 FROM TS_Zgloszenia WHERE ID=?"));
        q.addBindValue(id);
        l << (q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("(brak)")));
    }
    return l;
}
} // namespace

class TestZapisNumerow : public QObject
{
    Q_OBJECT

private slots:
    void init() { planning::resetPlanningState(); }

    void niepasujacyWierszOdrzucaZapis_data()
    {
        // The numbers written: "a" and "b" are the list's stops, "obcy" another vehicle's.
        QTest::addColumn<QStringList>("ktore");
        QTest::addColumn<QVariantList>("nowe");
        QTest::newRow("a stop not on the list") << QStringList{"a", "obcy"} << QVariantList{2, 1};
        QTest::newRow("one stop twice") << QStringList{"a", "b", "a"} << QVariantList{2, 1, 3};
    }
    void niepasujacyWierszOdrzucaZapis()
    {
        QFETCH(QStringList, ktore);
        QFETCH(QVariantList, nowe);
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        const QHash<QString, int> id{
            {"a", stop(kAuto, 1)}, {"b", stop(kAuto, 2)}, {"obcy", stop(kInneAuto, 5)}};
        QVERIFY(planning::OpenDzien(D, R).ok);
        const mainwindow::WyborPrzystankow w = routes::wyborListy(1, kAuto, D);
        QVector<routes::Przystanek> lista;
        QString blad;
        QVERIFY2(routes::wczytajPrzystanki(w, &lista, &blad), qPrintable(blad));
        QCOMPARE(lista.size(), 2);

        QVector<routes::Zmiana> zmiany;
        for (int i = 0; i < ktore.size(); ++i)
            zmiany << routes::Zmiana{id.value(ktore.at(i)), nowe.at(i)};
        const routes::WynikZapisu z = routes::zapiszNumeryListy(w, lista, zmiany);
        QVERIFY(!z.ok);
        QVERIFY(z.zmienionaGdzieIndziej);
        const QVector<int> wszystkie{id["a"], id["b"], id["obcy"]};
        QCOMPARE(numery(core::ConBaza(), wszystkie), (QVariantList{1, 2, 5}));
        QCOMPARE(numery(core::ConDzien(), wszystkie), (QVariantList{1, 2, 5}));
    }
};

QTEST_MAIN(TestZapisNumerow)
#include "tst_zapisnumerow.moc"
