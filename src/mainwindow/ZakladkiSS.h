#pragma once

#include <QVector>
#include <QWidget>

class QTabBar;

namespace mainwindow
{

// A tabbed dialog control: a strip of tabs across the top and, for each tab, the controls that
// belong to it (a page, or a side panel and a page), children placed by their owner (in twips,
// like every other control) and shown while their tab is current. Unlike a stacked tab widget it
// leaves the pages' geometry to the window's layout rules. Click runs on every change of the
// current tab, whether the user picked it or the program set the index, also when a handler sets it
// again from inside Click.
class ZakladkiSS : public QWidget
{
    Q_OBJECT
public:
    explicit ZakladkiSS(QWidget *parent = nullptr);

    // Adds a tab; its controls become children of this control.
    int dodajZakladke(const QString &caption, const QVector<QWidget *> &controls);
    // The first control of a tab (its page).
    QWidget *strona(int index) const;
    int liczbaZakladek() const { return static_cast<int>(m_strony.size()); }
    int currentIndex() const { return m_biezaca; }
    void setCurrentIndex(int index);
    QTabBar *pasekZakladek() const { return m_pasek; }

signals:
    // previousTab: the index before the change.
    void Click(int previousTab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void pokazStrone();

    QTabBar *m_pasek;
    QVector<QVector<QWidget *>> m_strony;
    int m_biezaca = -1;
};

} // namespace mainwindow
