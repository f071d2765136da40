/*
 * Keeps, for each tab, the list of controls that belong to it, and shows only the current tab's
 * controls. A tab picked on the bar goes through setCurrentIndex. That call moves the bar under a
 * signal blocker so it does not loop back into itself, re-shows the controls, then emits Click
 * with the previous index. The first tab added becomes current without a Click.
 */
#include "mainwindow/ZakladkiSS.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace mainwindow
{

ZakladkiSS::ZakladkiSS(QWidget *parent) : QWidget(parent), m_pasek(new QTabBar(this))
{
    m_pasek->setDrawBase(true);
    m_pasek->setExpanding(false);
    // The bar reports -1 when it has no current tab; that is ignored rather than treated as a
    // change.
    connect(m_pasek, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            setCurrentIndex(index);
    });
}

int ZakladkiSS::dodajZakladke(const QString &caption, const QVector<QWidget *> &controls)
{
    for (QWidget *w : controls)
        w->setParent(this);
    m_strony.append(controls);
    {
        const QSignalBlocker blocker(m_pasek);
        m_pasek->addTab(caption);
    }
    if (m_biezaca < 0) {
        m_biezaca = 0;
        const QSignalBlocker blocker(m_pasek);
        m_pasek->setCurrentIndex(0);
    }
    pokazStrone();
    // Controls added later would otherwise stack above the bar and hide it.
    m_pasek->raise();
    return static_cast<int>(m_strony.size()) - 1;
}

QWidget *ZakladkiSS::strona(int index) const
{
    if (index < 0 || index >= m_strony.size() || m_strony.at(index).isEmpty())
        return nullptr;
    return m_strony.at(index).first();
}

void ZakladkiSS::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_strony.size() || index == m_biezaca)
        return;
    // m_biezaca is updated before Click is emitted. A handler that calls setCurrentIndex from
    // inside Click is then compared against the new index, not the old one.
    const int poprzednia = m_biezaca;
    m_biezaca = index;
    {
        const QSignalBlocker blocker(m_pasek);
        m_pasek->setCurrentIndex(index);
    }
    pokazStrone();
    emit Click(poprzednia);
}

void ZakladkiSS::pokazStrone()
{
    for (int i = 0; i < m_strony.size(); ++i) {
        for (QWidget *w : m_strony.at(i))
            w->setVisible(i == m_biezaca);
    }
}

void ZakladkiSS::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the bar is placed here, across the full width at its hinted height; the tabs' controls
    // keep the geometry their owner gives them.
    m_pasek->setGeometry(0, 0, width(), m_pasek->sizeHint().height());
}

} // namespace mainwindow
