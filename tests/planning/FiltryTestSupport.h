#pragma once

// A small fixture of the filter tests: three countries (two regions named "Centrum" in two of
// them), three outbound bookings a, b, c on the departure date and two return bookings d, e on
// the return date, the planning tab open on the departure date.
//
//      Co  Kraj1/Kraj2  Rejon1/Rejon2     A1/A2       A
//   a  O   pl / de      mazowsze / de     KR 1/KR 2   "A"
//   b  P   pl / pl      mazowsze ×2       0 / 0       Null
//   c  O   de / at      de / at           WX 3/KR 1   "B"
//   d  O   at / pl      at / mazowsze     KR 2/KR 1   "B"   (return)
//   e  P   de / pl      de / mazowsze     KR 1/KR 2   "A"   (return)

#include "PlanowanieTestSupport.h"

#include "core/Defaults.h"
#include "planning/PasekFiltrow.h"

#include <QMap>

class FiltryFixture : public PlanFixture
{
public:
    int pl = 1, de = 0, at = 0;
    int rpl = 0, rde = 0, rat = 0;
    QMap<int, QString> litery; // booking ID -> letter

    static inline const QDate dD{2025, 3, 10};
    static inline const QDate dR{2025, 3, 17};
    static inline const QString D = QStringLiteral("2025-03-10");
    static inline const QString R = QStringLiteral("2025-03-17");

    // serwer: the main database on the PostgreSQL test server.
    bool przygotuj(const QString &serwer = QString())
    {
        if (serwer.isEmpty() ? !otworz() : !otworzSerwer(serwer))
            return false;
        de = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj")},
                             {QStringLiteral("Niemcy")});
        at = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj")},
                             {QStringLiteral("Austria")});
        rpl = region(pl, QStringLiteral("Mazowsze"));
        rde = region(de, QStringLiteral("Centrum"));
        rat = region(at, QStringLiteral("Centrum"));
        const int k = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        auto z = [&](const QString &litera, const QString &data, int kierunek, const QString &co,
                     int k1, int k2, int r1, int r2, const QVariant &a1, const QVariant &a2,
                     const QVariant &a) {
            const int id = zgl({{"IDP", k}, {"Data", data}, {"TempKraj", kierunek}, {"Co", co},
                                {"Ilosc", 1}, {"Kraj1", k1}, {"Kraj2", k2}, {"Rejon1", r1},
                                {"Rejon2", r2}, {"A1", a1}, {"A2", a2},
                                {"A", a.isNull() ? QVariant(QMetaType(QMetaType::QString)) : a},
                                {"Miejscowosc1", litera}, {"Miejscowosc2", litera},
                                {"LpZ", litery.size() + 1}});
            litery.insert(id, litera);
        };
        z("a", D, 0, "O", pl, de, rpl, rde, kr1, kr2, "A");
        z("b", D, 0, "P", pl, pl, rpl, rpl, 0, 0, QVariant());
        z("c", D, 0, "O", de, at, rde, rat, wx3, kr1, "B");
        z("d", R, 1, "O", at, pl, rat, rpl, kr2, kr1, "B");
        z("e", R, 1, "P", de, pl, rde, rpl, kr1, kr2, "A");
        if (!t->OpenInne())
            return false;
        // The type boxes as the main window's load fills them.
        for (QComboBox *c : {planning::T2(*t)->XPCombo5, planning::T2(*t)->XPCombo15}) {
            if (c->count() == 0)
                c->addItems({QStringLiteral("Osoba"), QStringLiteral("Paczka")});
            c->setCurrentIndex(-1);
        }
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        powrot(dR);
        return l().wiersze(1).size() == 3 && l().wiersze(3).size() == 2;
    }

    static int region(int kraj, const QString &nazwa)
    {
        return core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                               {QStringLiteral("IDP"), QStringLiteral("Region")}, {kraj, nazwa});
    }

    planning::PasekFiltrow &p() { return *planning::PasekFiltrow::z(*t); }
    QComboBox *pole(const QString &nazwa) { return planning::T2(*t)->findChild<QComboBox *>(nazwa); }

    // The letters of the bookings a stage list shows, in list order.
    QString pokazane(int etap)
    {
        QString s;
        for (const planning::WierszEtapu &w : l().wiersze(etap))
            s += litery.value(w.id, QStringLiteral("?"));
        return s;
    }

    // The placeholders %kr1 %kr2 %wx3 %pl %de %at %rpl %rde %rat with the fixture's IDs.
    QString podstaw(QString s) const
    {
        const std::pair<const char *, int> ids[] = {{"%kr1", kr1}, {"%kr2", kr2}, {"%wx3", wx3},
                                                    {"%rpl", rpl}, {"%rde", rde}, {"%rat", rat},
                                                    {"%pl", pl},   {"%de", de},   {"%at", at}};
        for (const auto &[k, v] : ids)
            s.replace(QLatin1String(k), QString::number(v));
        return s;
    }

    // Chooses an entry of a filter box as the user does: by its text, or "Name@ID" for the entry
    // of that name keeping that ID (the placeholders above are allowed in the ID).
    void wybierz(QComboBox *c, const QString &wpis)
    {
        int i = -1;
        if (wpis.contains(QLatin1Char('@'))) {
            const int id = podstaw(wpis.section(QLatin1Char('@'), 1)).toInt();
            for (int k = 0; k < c->count() && i < 0; ++k)
                if (c->itemText(k) == wpis.section(QLatin1Char('@'), 0, 0) &&
                    c->itemData(k).toInt() == id)
                    i = k;
        } else {
            i = c->findText(wpis);
        }
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("no entry %1 in %2").arg(wpis, c->objectName())));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};
