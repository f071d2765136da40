#include "core/PapierDrukarki.h"

#include <QLocale>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

namespace core
{

namespace
{
// The print engine's key of the job options it hands to CUPS (name, value, name, value, ...):
// Qt's own key, which it offers through no public name. Another engine ignores it.
const auto kOpcjeZadania = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QMarginsF wiekszy(const QMarginsF &a, const QMarginsF &b)
{
    return QMarginsF(std::max(a.left(), b.left()), std::max(a.top(), b.top()),
                     std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

// The margins the printer's page layout keeps (points): those set, never less than its least.
QMarginsF marginesyUkladu(const QPrinter &drukarka)
{
    QPageLayout l = drukarka.pageLayout();
    l.setUnits(QPageLayout::Point);
    return wiekszy(l.margins(), l.minimumMargins());
}
} // namespace

QMarginsF marginesyStrony(const QMarginsF &pionowe, QPageLayout::Orientation o)
{
    if (o != QPageLayout::Landscape)
        return pionowe;
    // Turned either way, the paper's left and right margins fall on the page's top and bottom,
    // its top and bottom ones on the page's sides; not turned, each stays where it is.
    const double boki = std::max(pionowe.top(), pionowe.bottom());
    const double goraDol = std::max(pionowe.left(), pionowe.right());
    return wiekszy(QMarginsF(boki, goraDol, boki, goraDol), pionowe);
}

PapierKolejki papierKolejki(const QPrinterInfo &kolejka)
{
    return papierKolejki(kolejka.defaultPageSize(), kolejka.supportedPageSizes());
}

PapierKolejki papierKolejki(const QPageSize &domyslny, const QList<QPageSize> &papiery)
{
    if (domyslny.isValid() || papiery.isEmpty())
        return {domyslny, false};
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter})
        for (const QPageSize &p : papiery)
            if (p.id() == id)
                return {p, true};
    return {papiery.first(), true};
}

QString komunikatPapieruZastepczego(const QString &kolejka, const QString &tytul,
                                    const QPageSize &papier)
{
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    const QLocale l;
    return QStringLiteral("Drukarka %1 nie ma wśród swoich papierów papieru, który podaje jako "
                          "domyślny. Wydruk „%2” zostanie ułożony na jej papierze %3 "
                          "(%4 x %5 mm) - sprawdź, czy taki papier jest w drukarce.")
        .arg(kolejka, tytul, papier.name(), l.toString(mm.width(), 'f', 1),
             l.toString(mm.height(), 'f', 1));
}

QString ustawPapier(QPrinter &drukarka, QPageLayout::Orientation o)
{
    const bool kolejka = drukarka.outputFormat() == QPrinter::NativeFormat;
    drukarka.setPageOrientation(QPageLayout::Portrait);
    QString uwaga;
    if (kolejka) {
        const PapierKolejki wlasny = papierKolejki(QPrinterInfo(drukarka));
        if (wlasny.papier.isValid())
            drukarka.setPageSize(wlasny.papier);
        if (wlasny.zastepczy)
            uwaga = komunikatPapieruZastepczego(drukarka.printerName(), drukarka.docName(),
                                                wlasny.papier);
    }
    const QMarginsF pionowe = marginesyUkladu(drukarka);
    drukarka.setPageOrientation(o);
    // The printing support keeps the upright paper's least margins whatever the orientation;
    // margins below them would be refused.
    drukarka.setPageMargins(wiekszy(marginesyStrony(pionowe, o), marginesyUkladu(drukarka)),
                            QPageLayout::Point);
    if (kolejka && drukarka.printEngine())
        drukarka.printEngine()->setProperty(
            kOpcjeZadania,
            QStringList{QStringLiteral("orientation-requested"),
                        o == QPageLayout::Landscape ? QStringLiteral("4") : QStringLiteral("3")});
    return uwaga;
}

} // namespace core
