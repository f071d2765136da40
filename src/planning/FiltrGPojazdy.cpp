/*
 * A modal tool dialog lists each vehicle of the main state's vehicle table with a tick box, ticked
 * from the vehicle's wybranyWFiltrze flag. "&Filtruj" writes the ticks back into the same table by
 * position and sets the shared WynikOK to -1. Cancelling or closing sets it to 0, and pokaz
 * reports whether it ended non-zero. The ticks are matched to vehicles by index alone, so the list
 * and the table must keep the same order between construction and the click.
 */
#include "planning/FiltrGPojazdy.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace planning
{

FiltrGPojazdy::FiltrGPojazdy(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FiltrGPojazdy"));
    setWindowTitle(QStringLiteral("Filtr grupowy pojazdów"));
    setModal(true);
    // WynikOK is reset here and again in pokaz, so a result left by an earlier dialog never reads
    // as acceptance.
    core::state().WynikOK = 0;
    // The size is given in twips: 2865 by 3555.
    setFixedSize(core::twipsToPixels(2865), core::twipsToPixels(3555));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(mainwindow::czcionkaOkna(9.75));
    mainwindow::ustawGeometrieTwips(List1, QRectF(30, 30, 2805, 3000));
    cmdOK = new QPushButton(QStringLiteral("&Filtruj"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    mainwindow::ustawGeometrieTwips(cmdOK, QRectF(30, 3060, 1305, 465));
    cmdCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    mainwindow::ustawGeometrieTwips(cmdCancel, QRectF(1530, 3060, 1305, 465));
    connect(cmdOK, &QPushButton::clicked, this, &FiltrGPojazdy::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FiltrGPojazdy::cmdCancel_Click);

    // The items keep the order of the vehicle table (by plate).
    for (const mainwindow::Pojazd &p : std::as_const(mainwindow::mainState().TabAuta)) {
        // Item k stands for TabAuta[k]. cmdOK_Click relies on this when it writes the ticks back.
        auto *i = new QListWidgetItem(p.opis, List1);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(p.wybranyWFiltrze ? Qt::Checked : Qt::Unchecked);
    }
}

bool FiltrGPojazdy::pokaz()
{
    core::state().WynikOK = 0;
    // Centred when the map has a monitor of its own (or there is no map); otherwise beside the
    // vehicle boxes of the planning tab, which the caller placed us over.
    if (core::state().JestDrugiMonitor) {
        // When the primary screen is null, the dialog stays where the caller placed it.
        if (const QScreen *ekran = QGuiApplication::primaryScreen())
            move(ekran->availableGeometry().center() - rect().center());
    }
    core::dialogHost().showDialog(*this);
    // Only cmdOK_Click sets a non-zero value, so any other way out gives false.
    return core::state().WynikOK != 0;
}

void FiltrGPojazdy::cmdOK_Click()
{
    core::state().WynikOK = -1;
    QVector<mainwindow::Pojazd> &tab = mainwindow::mainState().TabAuta;
    // The loop stops at the shorter of the list and the table, so any surplus entries on either
    // side are left untouched.
    for (int k = 0; k < List1->count() && k < tab.size(); ++k)
        tab[k].wybranyWFiltrze = List1->item(k)->checkState() == Qt::Checked;
    accept();
}

void FiltrGPojazdy::cmdCancel_Click()
{
    reject();
}

// Escape and the close button also end up here, so every exit except "&Filtruj" leaves WynikOK at
// 0.
void FiltrGPojazdy::reject()
{
    core::state().WynikOK = 0;
    QDialog::reject();
}

} // namespace planning
