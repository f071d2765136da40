/*
 * Builds the printer choice. wpisyDrukarek and wpisDoZaznaczenia turn the installed printer names
 * and the handed-in name into the list entries and the row to preselect. DrukarkaD shows those
 * entries and keeps the accepted one in m_wynik. WybierzDrukarke asks the dialog host for a choice
 * and passes its result into the caller's name and state().WynikOK.
 */
#include "core/DrukarkaD.h"

#include "core/CoreState.h"
#include "core/Twips.h"

#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

namespace core
{

QStringList wpisyDrukarek(const QStringList &zainstalowane)
{
    QStringList wpisy = zainstalowane;
    // The default entry is added before sorting, so it takes its alphabetical place instead of
    // staying on top; a printer named exactly like it is listed twice.
    wpisy.prepend(kDomyslnaDrukarkaWpis);
    QCollator c(QLocale(QLocale::Polish, QLocale::Poland));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal, such as ones differing only in letter case, keep their installed
    // order.
    std::stable_sort(wpisy.begin(), wpisy.end(),
                     [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
    return wpisy;
}

int wpisDoZaznaczenia(const QStringList &wpisy, const QString &wybrana)
{
    // An empty name preselects the first sorted entry, which need not be the default entry.
    if (wybrana.isEmpty())
        return wpisy.isEmpty() ? -1 : 0;
    // indexOf counts letter case, so "hp" does not find "HP"; the -1 makes the constructor clear
    // the selection.
    return static_cast<int>(wpisy.indexOf(wybrana));
}

bool WybierzDrukarke(QString &WybranaDrukarka)
{
    // Reset first, so a cancel leaves 0 even after an earlier choice set -1.
    state().WynikOK = 0;
    const PrinterResult r = dialogHost().choosePrinter(WybranaDrukarka);
    if (!r.accepted)
        return false;
    WybranaDrukarka = r.name;
    state().WynikOK = -1;
    return true;
}

DrukarkaD::DrukarkaD(const QString &WybranaDrukarka, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DrukarkaD"));
    setWindowTitle(QStringLiteral("Wybór drukarki"));
    setFixedSize(twipsSize(6945, 3450));

    Label1 = new QLabel(QStringLiteral("Wskaż, na której drukarce chcesz drukować"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(30, 30, 6885, 240));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(30, 270, 6885, 2445));
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    f.setPointSizeF(12);
    f.setBold(true);
    List1->setFont(f);
    QPalette pal = List1->palette();
    pal.setColor(QPalette::Text, pal.color(QPalette::Highlight));
    List1->setPalette(pal);

    QFont fp(QStringLiteral("Microsoft Sans Serif"));
    fp.setPointSizeF(9.75);
    Comand1 = new QPushButton(QStringLiteral("&Zapisz"), this);
    Comand1->setObjectName(QStringLiteral("Comand1"));
    Comand1->setGeometry(twipsRect(1830, 2850, 1305, 465));
    Comand1->setFont(fp);
    Comand2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Comand2->setObjectName(QStringLiteral("Comand2"));
    Comand2->setGeometry(twipsRect(3720, 2850, 1305, 465));
    Comand2->setFont(fp);

    // Filled afresh at every opening from the printers installed now.
    const QStringList wpisy = wpisyDrukarek(QPrinterInfo::availablePrinterNames());
    List1->addItems(wpisy);
    const int zaznacz = wpisDoZaznaczenia(wpisy, WybranaDrukarka);
    if (zaznacz >= 0)
        List1->setCurrentRow(zaznacz);
    else
        List1->setCurrentRow(-1, QItemSelectionModel::Clear);

    connect(Comand1, &QPushButton::clicked, this, &DrukarkaD::Comand1_Click);
    connect(Comand2, &QPushButton::clicked, this, &QDialog::reject);
    connect(List1, &QListWidget::itemDoubleClicked, this, &DrukarkaD::Comand1_Click);
}

void DrukarkaD::Comand1_Click()
{
    const QList<QListWidgetItem *> zaznaczone = List1->selectedItems();
    if (zaznaczone.isEmpty()) {
        reject();
        return;
    }
    // m_wynik is set only here; after any cancel wynik() gives a default PrinterResult that is not
    // accepted.
    m_wynik = {true, zaznaczone.first()->text()};
    accept();
}

} // namespace core
