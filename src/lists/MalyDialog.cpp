/*
 * Implements the small modal dialog base. The constructor fixes the window flags and modality.
 * pokaz clears WynikOK, lets an optional positioning hook place the window, shows it through the
 * dialog host and stores the answer as -1 or 0. Keys go through klawiszOkna from the dialog's own
 * keyPressEvent and, once ustawPrzyciskZapisu has run, from an event filter on each child in the
 * same window, so Enter calls the virtual zapisz and Esc calls reject.
 */
#include "lists/MalyDialog.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "mainwindow/Kontrolki.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lists
{

MalyDialog::MalyDialog(QWidget *parent, const QString &name, const QString &caption)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
}

bool MalyDialog::pokaz()
{
    // Cleared first, so a dialog closed by any path that skips zatwierdz reads as not accepted.
    core::state().WynikOK = 0;
    // The positioning hook is optional; without it the dialog is shown without being moved here.
    if (core::state().UstawPozycjeOkna)
        core::state().UstawPozycjeOkna(this);
    const bool przyjety = core::dialogHost().showDialog(*this);
    // Overwrites whatever zatwierdz or reject stored, so WynikOK matches the returned value.
    core::state().WynikOK = przyjety ? -1 : 0;
    return przyjety;
}

QLabel *MalyDialog::napis(const QString &name, const QString &text, const QRectF &twips)
{
    auto *l = new QLabel(text, this);
    umiesc(l, name, twips);
    return l;
}

void MalyDialog::umiesc(QWidget *w, const QString &name, const QRectF &twips)
{
    w->setObjectName(name);
    mainwindow::ustawGeometrieTwips(w, twips);
}

void MalyDialog::ustawPrzyciskZapisu(QPushButton *przycisk)
{
    przycisk->setDefault(true);
    connect(przycisk, &QPushButton::clicked, this, [this] { zapisz(); });
    // The keys reach the dialog before the focused control; an open drop-down list keeps its
    // own Enter and Esc (they choose and close the list).
    for (QWidget *w : findChildren<QWidget *>()) {
        // Only children that already exist get the filter; controls created after this call do not
        // see Enter and Esc first.
        if (w->window() == this)
            w->installEventFilter(this);
    }
}

void MalyDialog::zapisz()
{
    zatwierdz();
}

void MalyDialog::zatwierdz()
{
    core::state().WynikOK = -1;
    accept();
}

bool MalyDialog::klawiszOkna(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through the virtual zapisz, so a subclass's checks run just as for a click on the
        // button.
        zapisz();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool MalyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the dialog handles are consumed here and never reach the focused control; all other
    // events continue normally.
    if (event->type() == QEvent::KeyPress && klawiszOkna(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void MalyDialog::keyPressEvent(QKeyEvent *event)
{
    if (!klawiszOkna(event))
        QDialog::keyPressEvent(event);
}

void MalyDialog::reject()
{
    // Cleared here too, so the close box, Esc and any direct reject all leave WynikOK at 0.
    core::state().WynikOK = 0;
    QDialog::reject();
}

} // namespace lists
