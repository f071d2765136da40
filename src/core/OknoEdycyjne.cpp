#include "core/OknoEdycyjne.h"

#include "core/CoreState.h"

#include <QCloseEvent>
#include <QTimer>

namespace core
{

OknoEdycyjne::OknoEdycyjne(const QString &nazwa, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_nazwa(nazwa)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void OknoEdycyjne::aktywuj()
{
    if (m_zamkniete || !isVisible())
        return;
    state().OknoEdycji = m_nazwa;
    Form_Activate();
}

bool OknoEdycyjne::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        aktywuj();
    return QWidget::event(event);
}

void OknoEdycyjne::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Where the window system gives no activation (a shared screen, tests), showing the window
    // counts as its becoming active; the steps run once the showing is over.
    if (m_aktywacjaZaplanowana)
        return;
    m_aktywacjaZaplanowana = true;
    QTimer::singleShot(0, this, [this] {
        m_aktywacjaZaplanowana = false;
        aktywuj();
    });
}

void OknoEdycyjne::closeEvent(QCloseEvent *event)
{
    // No close box: the window system's own close (Alt+F4) changes nothing.
    if (!m_zamkniete)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void OknoEdycyjne::zamknijOkno()
{
    if (m_zamkniete)
        return;
    m_zamkniete = true;
    CoreState &s = state();
    s.OknoEdycji.clear();
    hide();
    emit zamknieto(s.TrybOkna);
    deleteLater();
}

} // namespace core
