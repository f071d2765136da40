#pragma once

#include "mainwindow/WebView.h"

#include <QMap>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

namespace mainwindow
{

// Page T9 of the fifth tab, "Internet": a small browser with an address box that doubles as the
// list of favourites, and a list of the published route page of every active vehicle.
class WebTab : public QWidget
{
    Q_OBJECT
public:
    explicit WebTab(QWidget *parent = nullptr);
    ~WebTab() override;

    QMap<int, QLabel *> Label5; // 0 information line, 1 "Adres strony:", 2 "Auto:"
    QComboBox *XPText13;        // address box and favourites
    QFrame *Picture5;           // the three icons: go, add to and remove from the favourites
    QToolButton *XPButton28;    // "Idź do strony"
    QToolButton *Image42;       // "Dodaj do ulubionych"
    QToolButton *Image9;        // "Usuń z  ulubionych"
    QComboBox *XPCombo1;        // route pages of the vehicles, pick only
    QWidget *RT1;               // the browser's place; hidden until the first page
    QTimer *Timer2;             // carries the sponsor page step; never enabled

    WebView *widok() const { return m_widok.get(); }

    // The lists a reload fills: the favourites after the home page, the text set to the home
    // page; the route pages with no text shown.
    void ustawUlubione(const QString &stronaDomowa, const QStringList &ulubione);
    void ustawStronyTras(const QStringList &adresy);

    void XPButton28_Click();
    void XPCombo1_Click();
    void Image42_Click();
    void Image9_Click();

    // The sponsor page table: position 0, slots 1 and 2 the two sponsor pages.
    void wypelnijSponsorow();
    // One sponsor page step.
    void Timer2_Timer();
    int pozycjaSponsora() const { return m_pozycja; }
    QString slotSponsora(int slot) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void idzDo(const QString &adres);

    std::unique_ptr<WebView> m_widok;
    std::array<QString, 11> m_sponsorzy; // slots 1 to 10; slot 0 is not used
    int m_pozycja = 0;
    // The address box is ending an edit: a choice it reports meanwhile was not made in its list.
    bool m_konczenieEdycji = false;
};

// The favourites deletion question.
inline const QString kPytanieUsunUlubiony =
    QStringLiteral("Czy usunąć wskazaną stronę z ULUBIONYCH ?");

} // namespace mainwindow
