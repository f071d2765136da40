/*
 * A fixed-size modal tool dialog that asks which driver takes a vehicle and what its label reads.
 * The constructor builds the controls at twips positions, fills the driver combo from
 * mainState().TabKierowcy and routes the keys of every child that exists by then through
 * eventFilter. pokaz places the dialog and shows it through the dialog host. wstaw, reject and
 * pokaz keep core::state().WynikOK at -1 for accepted and 0 otherwise.
 */
#include "routes/ZmienAK.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "routes/PojazdyDnia.h"

#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace routes
{

namespace
{
void umiesc(QWidget *w, const QString &nazwa, const QRectF &twips)
{
    w->setObjectName(nazwa);
    mainwindow::ustawGeometrieTwips(w, twips);
}
} // namespace

ZmienAK::ZmienAK(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ZmienAK"));
    setWindowTitle(QStringLiteral("Auto -> Kierowca"));
    setModal(true);
    setFont(mainwindow::czcionkaOkna());
    // The size is fixed in twips and converted to pixels once, at construction.
    setFixedSize(core::twipsToPixels(4335), core::twipsToPixels(1605));

    Label1 = new QLabel(QStringLiteral("Kierował będzie:"), this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    umiesc(Label1, QStringLiteral("Label1"), QRectF(90, 120, 2385, 240));
    Text1 = new QComboBox(this);
    Text1->setEditable(true);
    // Typed text is never added as a new entry; inline, case-insensitive completion fills in the
    // rest of a matching driver's name.
    Text1->setInsertPolicy(QComboBox::NoInsert);
    Text1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    Text1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    umiesc(Text1, QStringLiteral("Text1"), QRectF(2520, 60, 1725, 315));
    Label2 = new QLabel(QStringLiteral("Zmień opis na:"), this);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    umiesc(Label2, QStringLiteral("Label2"), QRectF(90, 480, 2385, 240));
    XPText1 = new QLineEdit(this);
    XPText1->setMaxLength(kDlugoscOpisu);
    umiesc(XPText1, QStringLiteral("XPText1"), QRectF(2520, 420, 1725, 315));
    cmdOK = new QPushButton(QStringLiteral("&Wstaw"), this);
    umiesc(cmdOK, QStringLiteral("cmdOK"), QRectF(750, 900, 1305, 465));
    cmdCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    umiesc(cmdCancel, QStringLiteral("cmdCancel"), QRectF(2280, 900, 1305, 465));
    connect(cmdOK, &QPushButton::clicked, this, &ZmienAK::wstaw);
    connect(cmdCancel, &QPushButton::clicked, this, &ZmienAK::reject);

    // The list of drivers: an empty entry first, then the drivers in the order of their list.
    Text1->addItem(QString());
    // The drivers are copied in as the list holds them when the dialog is built; later changes to
    // that list are not seen.
    for (const mainwindow::Kierowca &k : std::as_const(mainwindow::mainState().TabKierowcy))
        Text1->addItem(k.opis);
    // The keys reach the dialog before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool ZmienAK::pokaz(QWidget *strona)
{
    core::state().WynikOK = 0;
    if (core::state().JestDrugiMonitor || !strona) {
        if (QScreen *ekran = QGuiApplication::primaryScreen())
            move(ekran->availableGeometry().center() - rect().center());
    } else {
        // Offset 90 by 1400 twips from the page's top-left corner, in global coordinates.
        move(strona->mapToGlobal(QPoint(0, 0)) +
             QPoint(core::twipsToPixels(90), core::twipsToPixels(1400)));
    }
    const bool przyjety = core::dialogHost().showDialog(*this);
    // Set again from the dialog's own result, so WynikOK matches the return value however the
    // dialog was closed.
    core::state().WynikOK = przyjety ? -1 : 0;
    return przyjety;
}

void ZmienAK::wstaw()
{
    // Set before accept(), so it already holds -1 when the modal loop returns.
    core::state().WynikOK = -1;
    accept();
}

void ZmienAK::reject()
{
    core::state().WynikOK = 0;
    QDialog::reject();
}

bool ZmienAK::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Escape on any filtered control cancels and is swallowed.
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter acts as the click of the button it is pressed on; elsewhere it inserts.
            if (watched == cmdCancel)
                reject();
            else
                wstaw();
            // Swallowed, so neither the control nor QDialog's own Enter handling acts on the same
            // key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace routes
