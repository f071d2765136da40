/*
 * Builds the fixed-size modal tool dialog laid out in twips, wires its two buttons and two
 * calendar buttons, and filters keys so Esc cancels from any control and Enter does nothing.
 * pokaz() centres the dialog on its owner, shows it through the dialog host and leaves WynikOK at
 * -1 when accepted and 0 otherwise. Each calendar button opens a date picker beside the dialog
 * that fills its own box.
 */
#include "maintenance/WyslijDaneFormX.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Kalendarz.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace maintenance
{

namespace
{

QFont czcionka()
{
    // "Microsoft Sans Serif" 9.75 pt; Liberation Sans stands in for it.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9.75);
    return f;
}

QLabel *napis(QWidget *rodzic, const char *nazwa, const QString &tekst, int top)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's top is 30 twips above the given top and its right edge at 1890, 60 short of the
    // box at 1950, so a label given 120 lines up with a box at 90.
    core::setTwipsGeometry(l, 240, top - 30, 1650, 315);
    return l;
}

QLineEdit *pole(QWidget *rodzic, const char *nazwa, int top)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(10);
    core::setTwipsGeometry(e, 1950, top, 1095, 315);
    return e;
}

QPushButton *przycisk(QWidget *rodzic, const char *nazwa, const QString &tekst, int left)
{
    auto *b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // Enter is not a command of this dialog.
    b->setAutoDefault(false);
    // All buttons share one row at top 990, 1245 by 465 twips; only the left edge differs.
    core::setTwipsGeometry(b, left, 990, 1245, 465);
    return b;
}

} // namespace

WyslijDaneFormX::WyslijDaneFormX(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WyslijDaneFormX"));
    setWindowTitle(QStringLiteral("Wyślij dane"));
    setModal(true);
    setFont(czcionka());
    // 3630 wide outside; the tool-window border takes 90 of it. The height leaves the buttons
    // their full 465 below the boxes.
    setFixedSize(core::twipsSize(3630 - 90, 990 + 465 + 105));

    // napis takes 30 off, so this label at 120 and its box at 90 share a top, as do 480 and 450
    // below.
    Label2_21 = napis(this, "Label2(21)", QStringLiteral("Dane z okresu OD:"), 120);
    XPText1 = pole(this, "XPText1", 90);
    Image1 = mainwindow::utworzIkone(this, QStringLiteral("Image1"),
                                     QStyle::SP_FileDialogDetailedView,
                                     QStringLiteral("Wskaż datę wyjazdu"),
                                     QRectF(3060, 60, 360, 360));
    Label2_5 = napis(this, "Label2(5)", QStringLiteral("Dane z okresu DO:"), 480);
    XPText2 = pole(this, "XPText2", 450);
    Image2 = mainwindow::utworzIkone(this, QStringLiteral("Image2"),
                                     QStyle::SP_FileDialogDetailedView,
                                     QStringLiteral("Wskaż datę wyjazdu"),
                                     QRectF(3060, 420, 360, 360));
    // The icon is 4 pixels smaller each way than the button it sits in.
    for (QToolButton *b : {Image1, Image2})
        b->setIconSize(b->size() - QSize(4, 4));
    Command1 = przycisk(this, "Command1", QStringLiteral("&Wyślij"), 360);
    Command2 = przycisk(this, "Command2", QStringLiteral("Anuluj"), 1950);

    connect(Command1, &QPushButton::clicked, this, &WyslijDaneFormX::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &WyslijDaneFormX::Command2_Click);
    connect(Image1, &QToolButton::clicked, this, &WyslijDaneFormX::Image1_Click);
    connect(Image2, &QToolButton::clicked, this, &WyslijDaneFormX::Image2_Click);

    // The dialog sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool WyslijDaneFormX::pokaz()
{
    // Reset first so a stale -1 from an earlier dialog never survives this one.
    core::state().WynikOK = 0;
    // Centred on its owner.
    if (QWidget *owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Centres by frame geometry on both sides; with no owner the dialog stays where it is.
        move(o.x() + (o.width() - frameGeometry().width()) / 2,
             o.y() + (o.height() - frameGeometry().height()) / 2);
    }
    const bool przyjety = core::dialogHost().showDialog(*this);
    // The host's result decides the final WynikOK, so the close box, which rejects, leaves 0.
    core::state().WynikOK = przyjety ? -1 : 0;
    return przyjety;
}

void WyslijDaneFormX::Command1_Click()
{
    core::state().WynikOK = -1;
    accept();
}

void WyslijDaneFormX::Command2_Click()
{
    core::state().WynikOK = 0;
    reject();
}

void WyslijDaneFormX::kalendarz(QLineEdit *pole, const QString &caption, int top)
{
    const QPoint lewyGorny = frameGeometry().topLeft();
    // The dialog's top-left in twips, 3450 to the right and `top` down: at twips (1000, 2000) the
    // from-date calendar opens at (4450, 2460).
    const QPoint miejsce(core::pixelsToTwips(lewyGorny.x()) + 3450,
                         core::pixelsToTwips(lewyGorny.y()) + top);
    core::WybierzDate(pole, caption, miejsce);
}

void WyslijDaneFormX::Image1_Click()
{
    kalendarz(XPText1, QStringLiteral("OD daty"), 460);
}

void WyslijDaneFormX::Image2_Click()
{
    kalendarz(XPText2, QStringLiteral("DO daty"), 860);
}

bool WyslijDaneFormX::eventFilter(QObject *watched, QEvent *event)
{
    // Esc from any child that had the filter installed at construction cancels and is consumed;
    // every other event goes on as usual.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Command2_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void WyslijDaneFormX::keyPressEvent(QKeyEvent *event)
{
    // Esc reaching the dialog itself cancels the same way as from a child.
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    // Enter is no command here (QDialog would take it for the default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Keys other than Esc, Return and Enter get QDialog's handling.
    QDialog::keyPressEvent(event);
}

} // namespace maintenance
