#include "mainwindow/WebTab.h"

#include "core/Komunikat.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Ulubione.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mainwindow
{

WebTab::WebTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T9"));

    auto *info = new QLabel(
        QStringLiteral(
            "Poniżej, w sekwencjach minutowych, wyświetlane są reklamy naszych sponsorów. "
            "Jeżeli w pasek adresu wpiszesz adres strony internetowej, możesz korzystać z "
            "tej zakładki jak z normalnej przeglądarki."),
        this);
    info->setFont(czcionkaOkna(8.25));
    {
        QPalette pal = info->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Dark));
        info->setPalette(pal);
    }
    // Sized to its text, like a label that sizes itself.
    nazwij(info, QStringLiteral("Label5(0)"),
           QRectF(60, 15, core::pixelsToTwips(info->sizeHint().width()), 225));
    Label5.insert(0, info);
    auto *adresNapis = new QLabel(QStringLiteral("Adres strony:"), this);
    nazwij(adresNapis, QStringLiteral("Label5(1)"), QRectF(60, 300, 1170, 255));
    Label5.insert(1, adresNapis);

    XPText13 = utworzCombo(this, QStringLiteral("XPText13"), QRectF(), true);
    // No completion: Enter goes to the address as typed, and the list is not searched for it.
    XPText13->setCompleter(nullptr);

    Picture5 = new QFrame(this);
    nazwij(Picture5, QStringLiteral("Picture5"));
    XPButton28 = utworzIkone(Picture5, QStringLiteral("XPButton28"), QStyle::SP_ArrowRight,
                             QStringLiteral("Idź do strony"), QRectF(0, 0, 315, 315));
    Image42 = utworzIkone(Picture5, QStringLiteral("Image42"), QStyle::SP_DialogYesButton,
                          QStringLiteral("Dodaj do ulubionych"), QRectF(315, 0, 315, 315));
    Image9 = utworzIkone(Picture5, QStringLiteral("Image9"), QStyle::SP_DialogDiscardButton,
                         QStringLiteral("Usuń z  ulubionych"), QRectF(630, 0, 315, 315));

    auto *autoNapis = new QLabel(QStringLiteral("Auto:"), this);
    nazwij(autoNapis, QStringLiteral("Label5(2)"));
    Label5.insert(2, autoNapis);
    XPCombo1 = utworzCombo(this, QStringLiteral("XPCombo1"), QRectF());
    XPCombo1->installEventFilter(this);
    // Enter comes to the box (the keyboard's way: the box has the focus and hands keys to its
    // line edit directly) or, sent to it, to the line edit; it is handled where it comes first
    // and goes no further. The box's loss of focus is seen on the box, which hands it to the
    // line edit.
    XPText13->lineEdit()->installEventFilter(this);
    XPText13->installEventFilter(this);

    RT1 = new QWidget(this);
    nazwij(RT1, QStringLiteral("RT1"));
    m_widok = createWebView(RT1);
    auto *uklad = new QVBoxLayout(RT1);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(m_widok->widget());
    RT1->hide();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    connect(XPButton28, &QToolButton::clicked, this, &WebTab::XPButton28_Click);
    connect(Image42, &QToolButton::clicked, this, &WebTab::Image42_Click);
    connect(Image9, &QToolButton::clicked, this, &WebTab::Image9_Click);
    connect(XPText13, &QComboBox::activated, this, [this] {
        if (m_konczenieEdycji)
            return;
        if (!XPText13->currentText().isEmpty())
            XPButton28_Click();
    });
    connect(XPCombo1, &QComboBox::activated, this, &WebTab::XPCombo1_Click);
    connect(Timer2, &QTimer::timeout, this, &WebTab::Timer2_Timer);
}

WebTab::~WebTab() = default;

bool WebTab::eventFilter(QObject *watched, QEvent *event)
{
    // The route page list is pick only: typed characters never reach it.
    if (watched == XPCombo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    if (watched == XPText13->lineEdit() || watched == XPText13) {
        // When typing ends (Enter, or the focus leaves the box, also for the browser that a
        // page just opened) the box picks the item that matches the typed text and reports it
        // as chosen from the list. Only a real choice from the list opens a page: Enter has
        // opened it already, and leaving the box opens nothing.
        const auto konczyEdycje = [&](bool otworz) {
            const QScopedValueRollback<bool> wEdycji(m_konczenieEdycji, true);
            if (otworz)
                XPButton28_Click();
            static_cast<QObject *>(watched)->event(event);
            return true;
        };
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter goes to the address; the key itself goes on unchanged to where it came.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                konczyEdycje(!XPText13->currentText().isEmpty());
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            return konczyEdycje(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WebTab::ustawUlubione(const QString &stronaDomowa, const QStringList &ulubione)
{
    XPText13->clear();
    XPText13->addItem(stronaDomowa);
    XPText13->addItems(ulubione);
    XPText13->setEditText(stronaDomowa);
}

void WebTab::ustawStronyTras(const QStringList &adresy)
{
    XPCombo1->clear();
    XPCombo1->addItems(adresy);
    XPCombo1->setCurrentIndex(-1);
}

void WebTab::idzDo(const QString &adres)
{
    m_widok->navigate(adres);
    RT1->show();
    m_widok->widget()->setFocus();
}

void WebTab::XPButton28_Click()
{
    const QString adres = XPText13->currentText();
    if (!adres.isEmpty())
        idzDo(adres);
}

void WebTab::XPCombo1_Click()
{
    const QString adres = XPCombo1->currentText();
    if (!adres.isEmpty())
        idzDo(adres);
}

void WebTab::Image42_Click()
{
    const QString adres = XPText13->currentText();
    core::BladBazy blad;
    const DodanieUlubionego wynik = dodajUlubiony(adres, &blad);
    if (wynik == DodanieUlubionego::Blad) {
        core::Komunikat(core::tekstBledu(blad), 2, 16);
    } else if (wynik == DodanieUlubionego::Dodany ||
               (wynik == DodanieUlubionego::Istnieje &&
                XPText13->findText(adres, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)) {
        // One another desk stored since this desk read its favourites is listed here too.
        XPText13->addItem(adres);
        XPText13->setEditText(adres);
    }
}

void WebTab::Image9_Click()
{
    const QString adres = XPText13->currentText();
    const int pozycja = XPText13->findText(adres, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pozycja < 0)
        return;
    if (core::Pytanie(kPytanieUsunUlubiony, 2, 16) != -1)
        return;
    core::BladBazy blad;
    if (!usunUlubiony(adres, &blad)) {
        core::Komunikat(core::tekstBledu(blad), 2, 16);
        return;
    }
    XPText13->removeItem(pozycja);
    XPText13->setEditText(adres);
}

void WebTab::wypelnijSponsorow()
{
    m_pozycja = 0;
    m_sponsorzy.fill(QString());
    m_sponsorzy[1] = adresStronySponsora(1);
    m_sponsorzy[2] = adresStronySponsora(2);
}

QString WebTab::slotSponsora(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_sponsorzy.size()) ? m_sponsorzy.at(slot)
                                                                    : QString();
}

void WebTab::Timer2_Timer()
{
    ++m_pozycja;
    if (m_pozycja > 10 || m_sponsorzy.at(m_pozycja).isEmpty())
        m_pozycja = 1;
    if (!XPText13->currentText().isEmpty() && !XPCombo1->currentText().isEmpty())
        return;
    const QString adres = m_sponsorzy.at(m_pozycja);
    if (adres.isEmpty())
        return;
    RT1->show();
    m_widok->navigate(adres);
}

} // namespace mainwindow
