/*
 * Maps document types 1 to 3 to the printer-name fields of mainState and turns a stored value into
 * a printer that exists at print time. Label4_Click is the only code here that changes those
 * fields, and it writes all three back to the settings store together.
 */
#include "printing/Drukarki.h"

#include "core/DrukarkaD.h"
#include "core/Settings.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"

#include <QLabel>
#include <QPrinterInfo>

namespace printing
{

namespace
{
// Returns a pointer so that Label4_Click writes through the same switch that reads; nullptr for
// any type outside 1 to 3.
QString *wartoscTypu(int typ)
{
    mainwindow::MainState &ms = mainwindow::mainState();
    switch (typ) {
    case 1:
        return &ms.DrukarkaDomyslna1;
    case 2:
        return &ms.DrukarkaDomyslna2;
    case 3:
        return &ms.DrukarkaDomyslna3;
    default:
        return nullptr;
    }
}
} // namespace

QString wartoscDrukarki(int typ)
{
    const QString *w = wartoscTypu(typ);
    return w ? *w : QString();
}

QString drukarkaWUzyciu(const QString &wartosc)
{
    // The name must match an installed printer exactly; a value naming a printer no longer
    // installed falls through to the default.
    if (!wartosc.isEmpty() && QPrinterInfo::availablePrinterNames().contains(wartosc))
        return wartosc;
    // Named explicitly: an empty printer name would make the printer write a PDF file instead.
    return QPrinterInfo::defaultPrinterName();
}

QString drukarkaTypu(int typ)
{
    return drukarkaWUzyciu(wartoscDrukarki(typ));
}

void Label4_Click(routes::KolejnoscTab &t3, int Index)
{
    // Index 0 to 2 becomes type 1 to 3; an Index outside that range, or one with no link in
    // Label4, changes nothing.
    QString *wartosc = wartoscTypu(Index + 1);
    QLabel *link = t3.Label4.value(Index);
    if (!wartosc || !link)
        return;
    QString WybranaDrukarka = link->text();
    if (!core::WybierzDrukarke(WybranaDrukarka))
        return;
    // The dialog's default entry is stored as an empty value, which drukarkaWUzyciu turns into the
    // system default when printing.
    if (WybranaDrukarka == core::kDomyslnaDrukarkaWpis) {
        link->setText(kDomyslnaDrukarkaLink);
        *wartosc = QString();
    } else {
        link->setText(WybranaDrukarka);
        *wartosc = WybranaDrukarka;
    }
    // All three keys are rewritten, not only the one that changed, and the store is synced once
    // after them.
    for (int typ = 1; typ <= 3; ++typ)
        core::writeSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna%1").arg(typ),
                           wartoscDrukarki(typ));
    core::syncSettings();
}

} // namespace printing
