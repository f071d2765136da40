/*
 * Asks for the name a map is saved under. The constructor lays out the label, the name box and the
 * two buttons in twips, and resets the shared WynikOK to 0. Only Command1_Click sets WynikOK to
 * -1, and only after the name has passed both checks. Cancelling, pressing Esc or using the close
 * box leaves it at 0. showEvent places the dialog each time it is shown.
 */
#include "map/ZapiszJakoForm.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "mainwindow/OknoGlowne.h"
#include "map/PlikiMapy.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace map
{

ZapiszJakoForm::ZapiszJakoForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("ZapiszJakoForm"));
    setWindowTitle(QStringLiteral("Zapisz jako"));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    setFixedSize(core::twipsSize(6960, 1215));

    Label1 = new QLabel(QStringLiteral("Zapisz mapę jako:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    core::setTwipsGeometry(Label1, 120, 120, 1650, 240);
    // Sized to its text, right-aligned against the box.
    const int prawa = Label1->geometry().right();
    Label1->adjustSize();
    Label1->move(prawa - Label1->width() + 1, Label1->y());
    XPText1 = new QLineEdit(this);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    XPText1->setMaxLength(255);
    core::setTwipsGeometry(XPText1, 1800, 120, 5085, 285);
    Command1 = new QPushButton(QStringLiteral("Zapisz"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    core::setTwipsGeometry(Command1, 2070, 570, 1245, 465);
    Command2 = new QPushButton(QStringLiteral("Anuluj"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    core::setTwipsGeometry(Command2, 3690, 570, 1245, 465);
    // Enter presses the button that has the focus, not a default one.
    Command1->setAutoDefault(true);
    Command2->setAutoDefault(true);
    connect(Command1, &QPushButton::clicked, this, &ZapiszJakoForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ZapiszJakoForm::Command2_Click);
    // A dialog closed without "Zapisz" then reads as cancelled.
    core::state().WynikOK = 0;
}

void ZapiszJakoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With a second monitor or no main window, the dialog is centred on the primary screen. For
    // example, a 1920-wide screen and a 464-wide dialog give x = (1920-464)/2 = 728.
    if (core::state().JestDrugiMonitor || !mainwindow::OknoGlowne::instancja()) {
        if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
            const QRect g = ekran->geometry();
            move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
        }
    } else {
        const QPoint okno = mainwindow::OknoGlowne::instancja()->pos();
        move(okno + QPoint(core::twipsToPixels(1690), core::twipsToPixels(2400)));
    }
}

void ZapiszJakoForm::Command1_Click()
{
    // A name CheckText refuses, or one that bladNazwyMapy reports a fault for, keeps the dialog
    // open and WynikOK at 0.
    if (!core::CheckText(XPText1, QStringLiteral("Nie wprowadzono NAZWY - Popraw !")))
        return;
    const QString blad = bladNazwyMapy(XPText1->text());
    if (!blad.isEmpty()) {
        core::Komunikat(blad, 2, 16);
        return;
    }
    // Set before done(), so the caller reads -1 once exec returns.
    core::state().WynikOK = -1;
    hide();
    done(QDialog::Accepted);
}

void ZapiszJakoForm::Command2_Click()
{
    core::state().WynikOK = 0;
    hide();
    done(QDialog::Rejected);
}

void ZapiszJakoForm::reject()
{
    // Esc anywhere in the dialog.
    Command2_Click();
}

void ZapiszJakoForm::closeEvent(QCloseEvent *event)
{
    // The close box counts as "Anuluj".
    core::state().WynikOK = 0;
    QDialog::closeEvent(event);
}

} // namespace map
