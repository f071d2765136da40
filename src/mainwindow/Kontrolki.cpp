/*
 * Creates the main window's controls and places them in twips. Each utworz function builds a
 * widget, styles it and passes it to nazwij. nazwij names the widget and takes its design
 * rectangle when one exists. ustawGeometrieTwips then stores the exact twips rectangle as a
 * dynamic property and sets the rounded pixel geometry; geometriaTwips later trusts the stored
 * value only while the two still agree. Two subclasses paint their own captions, one wrapped and
 * one elided.
 */
#include "mainwindow/Kontrolki.h"

#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "mainwindow/Uklad.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>
#include <QToolButton>

namespace mainwindow
{

namespace
{
const char *const kTwips = "kolveraTwips";

// Each value is rounded to whole twips before conversion, so one stored rectangle always gives the
// same pixels and geometriaTwips can compare them.
QRect naPiksele(const QRectF &t)
{
    return core::twipsRect(qRound(t.left()), qRound(t.top()), qRound(t.width()),
                           qRound(t.height()));
}

void tloPodswietlenia(QWidget *w)
{
    QPalette pal = w->palette();
    // A plain QWidget or QFrame paints no background, so the Window colour shows only once
    // auto-fill is on.
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}
} // namespace

QRectF geometriaTwips(const QWidget *w)
{
    if (!w)
        return {};
    const QVariant v = w->property(kTwips);
    if (v.isValid()) {
        const QRectF t = v.toRectF();
        // After a move by other code the stored value is stale, so the pixel geometry is converted
        // instead.
        if (naPiksele(t) == w->geometry())
            return t;
    }
    return QRectF(core::rectToTwips(w->geometry()));
}

void ustawGeometrieTwips(QWidget *w, const QRectF &twips)
{
    if (!w)
        return;
    w->setProperty(kTwips, twips);
    w->setGeometry(naPiksele(twips));
}

void nazwij(QWidget *w, const QString &name, const QRectF &twips)
{
    w->setObjectName(name);
    // A QRectF is null only when its width and height are both 0, so a zero-size design entry
    // falls back to twips.
    const QRectF design = projekt(name);
    ustawGeometrieTwips(w, design.isNull() ? twips : design);
}

QFont czcionkaOkna(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QWidget *utworzStrone(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    nazwij(w, name);
    return w;
}

QFrame *utworzPanel(QWidget *parent, const QString &name, const QRectF &twips)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    tloPodswietlenia(f);
    nazwij(f, name, twips);
    return f;
}

void PrzyciskZawijany::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Cleared so the style draws only the button face, with no one-line caption under the wrapped
    // one.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    style()->drawItemText(&p, miejscePodpisu(), kUlozenie, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
}

void NapisSkracany::paintEvent(QPaintEvent *event)
{
    const QRect r = contentsRect();
    // Text that fits takes QLabel's own painting; wider text is elided on the right to the
    // contents width.
    if (fontMetrics().horizontalAdvance(text()) <= r.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, r.width()),
                          foregroundRole());
}

QLabel *utworzNapis(QWidget *parent, const QString &name, const QString &text, double left,
                    double top, double width)
{
    auto *l = new NapisSkracany(text, parent);
    l->setFont(czcionkaOkna(9.75, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    l->setPalette(pal);
    // With no width, the label spans its bold text's size hint plus 30 twips; the font is set
    // first so the hint measures the bold face. The height is always 255 twips.
    const double w = width > 0 ? width : core::pixelsToTwips(l->sizeHint().width()) + 30;
    nazwij(l, name, QRectF(left, top, w, 255));
    return l;
}

QFrame *utworzRamke(QWidget *parent, const QString &name, const QColor &colour, int width)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    // The #name selector keeps the border off any widget placed inside the frame.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: %2px solid %3; background: transparent; }")
                         .arg(name)
                         .arg(width)
                         .arg(colour.name()));
    nazwij(f, name);
    return f;
}

namespace
{
void ustawSiatke(QTableView *g, const QString &name)
{
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->setFrameShape(QFrame::NoFrame);
    core::czytelnaSiatka(g);
    nazwij(g, name);
    // Raised above siblings made before it, such as the frame around the list.
    g->raise();
}
} // namespace

QTableWidget *utworzSiatke(QWidget *parent, const QString &name)
{
    auto *g = new QTableWidget(parent);
    ustawSiatke(g, name);
    return g;
}

QTableView *utworzWidokSiatki(QWidget *parent, const QString &name)
{
    auto *g = new QTableView(parent);
    ustawSiatke(g, name);
    return g;
}

QComboBox *utworzCombo(QWidget *parent, const QString &name, const QRectF &twips, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setEditable(editable);
    // Text typed into the editable box is not added as a new item.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    nazwij(c, name, twips);
    return c;
}

QLineEdit *utworzPoleTekstu(QWidget *parent, const QString &name, const QRectF &twips,
                            bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(readOnly);
    nazwij(e, name, twips);
    return e;
}

QPushButton *utworzPrzycisk(QWidget *parent, const QString &name, const QString &caption,
                            const QRectF &twips)
{
    auto *b = new QPushButton(caption, parent);
    nazwij(b, name, twips);
    return b;
}

QToolButton *utworzIkone(QWidget *parent, const QString &name, int standardIcon,
                         const QString &toolTip, const QRectF &twips)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(
        QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
    b->setToolTip(toolTip);
    nazwij(b, name, twips);
    return b;
}

} // namespace mainwindow
