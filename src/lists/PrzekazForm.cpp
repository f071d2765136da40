/*
 * The hand-over dialog: a combo of vehicle designations headed by an empty entry. The caller fills
 * it, preselects the current vehicle and reads the choice back after saving. Typed printable
 * characters are swallowed, so the choice changes only by picking from the list.
 */
#include "lists/PrzekazForm.h"

#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lists
{

PrzekazForm::PrzekazForm(QWidget *parent)
    : MalyDialog(parent, QStringLiteral("PrzekazForm"), QStringLiteral("Przekazanie wyjazdu"))
{
    Label1 = napis(QStringLiteral("Label1"), QStringLiteral("Przekaż realizację wyjazdu do:"),
                   QRectF(120, 120, 3000, 255));
    XPCombo1 = new QComboBox(this);
    umiesc(XPCombo1, QStringLiteral("XPCombo1"), QRectF(120, 390, 3000, 315));
    Command1 = new QPushButton(QStringLiteral("Zapisz"), this);
    umiesc(Command1, QStringLiteral("Command1"), QRectF(1800, 870, 1320, 435));
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(XPCombo1),
                       static_cast<QWidget *>(Command1)})
        w->setFont(mainwindow::czcionkaOkna(8.25));
    setFixedSize(core::twipsToPixels(3240), core::twipsToPixels(1425));
    ustawPrzyciskZapisu(Command1);
}

void PrzekazForm::wypelnij(const QStringList &rejestracje)
{
    XPCombo1->clear();
    // Index 0 stays the empty entry, the choice that withdraws a hand-over.
    XPCombo1->addItem(QString());
    XPCombo1->addItems(rejestracje);
    XPCombo1->setCurrentIndex(0);
}

void PrzekazForm::wybierz(const QString &rejestracja)
{
    // When the designation is missing, findText gives -1 and qMax turns it into 0. A vehicle no
    // longer listed therefore shows the empty entry.
    const int i = rejestracja.isEmpty() ? 0 : XPCombo1->findText(rejestracja, Qt::MatchExactly);
    XPCombo1->setCurrentIndex(qMax(i, 0));
}

QString PrzekazForm::wybrana() const
{
    return XPCombo1->currentText();
}

bool PrzekazForm::eventFilter(QObject *watched, QEvent *event)
{
    // Pick only: a typed character must not jump to an entry that starts with it.
    if (watched == XPCombo1 && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool enterEsc = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                              k->key() == Qt::Key_Escape;
        // Enter and Escape pass on to the dialog. Arrows and other keys without printable text
        // also pass, so the list can still be moved through by keyboard.
        if (!enterEsc && !k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return MalyDialog::eventFilter(watched, event);
}

} // namespace lists
