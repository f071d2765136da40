/*
 * Base of the report windows: the constructor makes a fixed-size tool dialog over the main window.
 * The helpers create labels, boxes, date boxes and icons parented to this window at twip
 * positions. After a report run, ustawWysokosc and ustawPozycje resize the window and place it
 * again. Esc is swallowed unless ustawEscZamyka allowed it. wskazWOknieGlownym drives the main
 * window's first tab through its search box and bookings grid, and does nothing when the main
 * window or that tab is absent.
 */
#include "reports/OknoRaportu.h"

#include "core/CoreState.h"
#include "core/Twips.h"
#include "lists/KlienciTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace reports
{

namespace
{

// The caption of a tool window, in twips: what the outer heights of the design hold beyond the
// client area.
constexpr int kBelka = 345;

// Two sheets, one over the other.
QIcon obrazKopiowania()
{
    // The copy icon is painted at run time: a pale back sheet, a white front sheet over it, and
    // three text lines at y 15, 19 and 23.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 60, 110), 2));
    g.setBrush(QColor(235, 240, 250));
    g.drawRect(3, 3, 17, 21);
    g.setBrush(Qt::white);
    g.drawRect(11, 9, 17, 21);
    g.setPen(QPen(QColor(90, 110, 150), 1.5));
    for (int y = 15; y <= 25; y += 4)
        g.drawLine(14, y, 25, y);
    return QIcon(p);
}

} // namespace

OknoRaportu::OknoRaportu(mainwindow::OknoGlowne *okno, const QString &name,
                         const QString &caption, int clientWidth, int clientHeight)
    : QDialog(okno ? static_cast<QWidget *>(okno) : nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_okno(okno)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFont(mainwindow::czcionkaOkna(9.75));
    // The client size is converted from twips and fixed, so the user cannot resize the window;
    // only ustawWysokosc changes the height later.
    setFixedSize(core::twipsSize(clientWidth, clientHeight));
}

mainwindow::OknoGlowne *OknoRaportu::oknoGlowne() const
{
    return m_okno;
}

void OknoRaportu::keyPressEvent(QKeyEvent *event)
{
    // Esc is accepted and dropped, so QDialog's default handling never rejects and closes the
    // window; every other key goes on to QDialog.
    if (event->key() == Qt::Key_Escape && !m_escZamyka) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OknoRaportu::ustawWysokosc(int twips)
{
    // An outer height of 6000 twips gives a client height of 5655 twips in pixels; the window is
    // placed again because its size changed.
    setFixedHeight(core::twipsToPixels(twips - kBelka));
    ustawPozycje();
}

void OknoRaportu::ustawPozycje()
{
    const core::CoreState &s = core::state();
    // The main window's placement rule applies only when it is set and there is no second monitor.
    // Otherwise the window is centred in the primary screen's available area, or stays where it is
    // when there is no screen.
    if (s.UstawPozycjeOkna && !s.JestDrugiMonitor) {
        s.UstawPozycjeOkna(this);
    } else if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

QLabel *OknoRaportu::napis(const QString &name, const QString &text, int left, int top)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    // Only the position is given in twips; the label's size comes from its text.
    l->adjustSize();
    core::moveTwips(l, left, top);
    return l;
}

QLineEdit *OknoRaportu::pole(const QString &name, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    core::setTwipsGeometry(e, left, top, width, height);
    return e;
}

QLineEdit *OknoRaportu::poleDaty(const QString &name, int left, int top, bool readOnly)
{
    // Every date box is 1035 twips wide, at the default height of 315.
    QLineEdit *e = pole(name, left, top, 1035);
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(10);
    // A whole date fits the box.
    e->setFont(mainwindow::czcionkaOkna(8.25));
    e->setTextMargins(0, 0, 0, 0);
    e->setReadOnly(readOnly);
    return e;
}

QToolButton *OknoRaportu::ikonaKalendarza(const QString &name, int left, int top,
                                          const QString &tip, int size)
{
    QToolButton *b = mainwindow::utworzIkone(this, name, QStyle::SP_FileDialogDetailedView, tip,
                                             QRectF(left, top, size, size));
    // The icon leaves a 4-pixel margin inside its button.
    b->setIconSize(b->size() - QSize(4, 4));
    return b;
}

QToolButton *OknoRaportu::ikonaKopiowania(const QString &name, int left, int top)
{
    QToolButton *b = mainwindow::utworzIkone(this, name, QStyle::SP_FileDialogDetailedView,
                                             QStringLiteral("Kopiuj do schowka"),
                                             QRectF(left, top, 240, 240));
    // The standard icon that utworzIkone sets is replaced by the painted sheets, filling the whole
    // 240-twip button.
    b->setIcon(obrazKopiowania());
    b->setIconSize(b->size());
    b->setAutoRaise(true);
    return b;
}

QFrame *OknoRaportu::ramka(QWidget *parent, const QString &name)
{
    return mainwindow::utworzRamke(parent, name);
}

void OknoRaportu::wskazWOknieGlownym(const QString &nazwa, const QString &data)
{
    mainwindow::OknoGlowne *okno = m_okno;
    if (!okno || !okno->T1)
        return;
    // The list shows names without trailing blanks: a client without a first name is found
    // only by his surname alone.
    QString tekst = nazwa;
    // Only trailing spaces are removed; the first setText below still takes its character from the
    // untrimmed name.
    while (tekst.endsWith(QLatin1Char(' ')))
        tekst.chop(1);
    QLineEdit *szukaj = lists::T1(*okno)->XPText1;
    szukaj->setText(nazwa.left(1));
    szukaj->setText(tekst);
    // Only a null date (the default) stops here; an empty non-null date goes on and compares
    // column 2 against "".
    if (data.isNull())
        return;
    QTableView *g = lists::T1(*okno)->Grid2;
    QAbstractItemModel *m = g->model();
    // With no model, or with the bookings grid hidden, there is no booking row to point at.
    if (!m || g->isHidden())
        return;
    for (int r = 0; r < m->rowCount(); ++r) {
        // The comparison is exact on column 2's display text, and the first equal row wins.
        if (m->index(r, 2).data().toString() == data) {
            // The row becomes current with its selection over the whole row; the lists make its
            // booking the current one, so the commands of the tab act on the row shown.
            g->setCurrentIndex(m->index(r, 1));
            g->selectRow(r);
            return;
        }
    }
}

} // namespace reports
