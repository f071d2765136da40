// A location picked on the map while the booking window or the client card waits for a place:
// the side named by KtoraLokalizacja gets the town and the place with its coordinates as its
// only, chosen entry (pinned, coordinates kept); with no waiting window nothing is written.

#include "ZgloszenieTestSupport.h"

#include "booking/KlientForm.h"
#include "map/MapObjects.h"

#include <cmath>

using namespace zgltest;
using booking::ZgloszenieForm;

namespace
{

const QString kTekst = QStringLiteral("Kraków, [50,06143 19,93658]");

void wskaz()
{
    map::mapState().okno->MP_SelectionChange(
        map::MapSelection::ofLocation(map::MapLocation(QStringLiteral("Kraków"), 50.061431, 19.936584)));
}

QStringList wpisy(const QListWidget *l)
{
    QStringList w;
    for (int i = 0; i < l->count(); ++i)
        w << l->item(i)->text();
    return w;
}

bool blisko(const std::optional<QPointF> &p)
{
    return p && std::abs(p->x() - 19.93658) < 1e-3 && std::abs(p->y() - 50.06143) < 1e-3;
}

} // namespace

class TestMiejsceZMapy : public QObject
{
    Q_OBJECT

private slots:
    void zgloszenie_data();
    void zgloszenie();
    void karta();
    void bezOkna();
};

void TestMiejsceZMapy::zgloszenie_data()
{
    QTest::addColumn<int>("ktora");
    QTest::newRow("start side") << 1;
    QTest::newRow("stop side") << 2;
    QTest::newRow("no side") << 0;
}

void TestMiejsceZMapy::zgloszenie()
{
    QFETCH(int, ktora);
    Okno o(true);
    booking::podlaczZgloszenie();
    ZgloszenieForm *z = o.otworz();
    QVERIFY(z);
    z->XPList1->addItem(QStringLiteral("Warszawa, Polska"));
    z->XPText8->setText(QStringLiteral("Berlin"));
    const QStringList przed1 = wpisy(z->XPList1), przed2 = wpisy(z->XPList2);
    map::mapState().KtoraLokalizacja = ktora;
    map::mapState().okno->Picture2->show();
    wskaz();
    QVERIFY(map::mapState().okno->Picture2->isHidden());
    QCOMPARE(wpisy(z->XPList1), ktora == 1 ? QStringList{kTekst} : przed1);
    QCOMPARE(wpisy(z->XPList2), ktora == 2 ? QStringList{kTekst} : przed2);
    QCOMPARE(z->XPText8->text(), ktora == 2 ? QStringLiteral("Kraków") : QStringLiteral("Berlin"));
    if (ktora == 0) {
        QVERIFY(!z->Wspolrzedne1 && !z->Wspolrzedne2);
        return;
    }
    // The entry is chosen as the window's own choice: pinned, its coordinates kept.
    QCOMPARE(z->wybraneMiejsce(ktora), kTekst);
    QVERIFY(blisko(ktora == 1 ? z->Wspolrzedne1 : z->Wspolrzedne2));
    if (ktora == 1)
        QCOMPARE(z->XPText4->text(), QStringLiteral("Kraków"));
    QCOMPARE(o.host().messages.size(), 0);
}

void TestMiejsceZMapy::karta()
{
    Okno o(true);
    booking::podlaczZgloszenie();
    core::state().TrybOkna = QStringLiteral("PoprawKlient");
    QPointer<booking::KlientForm> k = booking::zaladujKlientForm(o.klient);
    QVERIFY(k);
    k->show();
    QTest::qWait(1);
    k->XPList1->addItem(QStringLiteral("Warszawa, Polska"));
    wskaz();
    QCOMPARE(wpisy(k->XPList1), QStringList{kTekst});
    QCOMPARE(k->wybranaLokalizacja(), kTekst);
    QCOMPARE(k->XPText4->text(), QStringLiteral("Kraków"));
    // Pinned on the map as the card's own choice does.
    QCOMPARE(map::mapState().WspolrzedneMiejsca[1], 50.06143f);
    QVERIFY(map::mapState().maWspolrzedneMiejsca);
    delete k.data();
}

void TestMiejsceZMapy::bezOkna()
{
    Okno o(true);
    booking::podlaczZgloszenie();
    ZgloszenieForm *z = o.otworz();
    QVERIFY(z);
    map::mapState().KtoraLokalizacja = 1;
    const QStringList przed = wpisy(z->XPList1);
    const QString miasto = z->XPText4->text();
    // The window has closed its protocol: no mode word, nothing written.
    core::state().TrybOkna.clear();
    wskaz();
    QCOMPARE(wpisy(z->XPList1), przed);
    QCOMPARE(z->XPText4->text(), miasto);
}

QTEST_MAIN(TestMiejsceZMapy)
#include "tst_miejscezmapy.moc"
