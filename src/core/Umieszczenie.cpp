#include "core/Umieszczenie.h"

#include "core/CoreState.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace core
{

namespace
{

// A caption bar and borders as wide as common window systems draw them: what a window is taken
// to need around it at least, before it has been framed.
const QMargins kZwyklaRamka(8, 32, 8, 8);

QMargins ramkaWidoczna(const QWidget *okno)
{
    const QRect g = okno->geometry();
    const QRect r = okno->frameGeometry();
    return QMargins(g.left() - r.left(), g.top() - r.top(), r.right() - g.right(),
                    r.bottom() - g.bottom());
}

bool jestOknem(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType rodzaj = w->windowType();
    return rodzaj == Qt::Window || rodzaj == Qt::Dialog || rodzaj == Qt::Tool;
}

class StrazOkien : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        const QEvent::Type t = zdarzenie->type();
        if (t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize)
            return false;
        if (!obiekt->isWidgetType())
            return false;
        auto *okno = static_cast<QWidget *>(obiekt);
        if (!jestOknem(okno))
            return false;
        // After the window is on the screen, a move or size is the operator's, or the window's
        // own by its rules (the map beside the window it serves), and stays.
        if (t != QEvent::Show
            && (!okno->isVisible() || !okno->windowHandle() || okno->windowHandle()->isExposed()))
            return false;
        if (m_wTrakcie)
            return false;
        m_wTrakcie = true;
        umiescNaEkranie(okno);
        m_wTrakcie = false;
        return false;
    }

private:
    bool m_wTrakcie = false;
};

QPointer<StrazOkien> &straz()
{
    static QPointer<StrazOkien> s;
    return s;
}

} // namespace

ObszarEkranu ekranOknaGlownego()
{
    const CoreState &s = state();
    if (s.ekranZastepczy.isValid())
        return {s.ekranZastepczy,
                s.dostepnyZastepczy.isValid() ? s.dostepnyZastepczy : s.ekranZastepczy};
    QScreen *ekran = s.oknoGlowne ? s.oknoGlowne->screen() : nullptr;
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return {QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};
    return {ekran->geometry(), ekran->availableGeometry()};
}

QRect wObszarze(QRect ramka, const QRect &obszar)
{
    if (ramka.width() > obszar.width())
        ramka.setWidth(obszar.width());
    if (ramka.height() > obszar.height())
        ramka.setHeight(obszar.height());
    ramka.moveLeft(qBound(obszar.left(), ramka.left(), obszar.right() + 1 - ramka.width()));
    ramka.moveTop(qBound(obszar.top(), ramka.top(), obszar.bottom() + 1 - ramka.height()));
    return ramka;
}

QMargins ramkaOkna(const QWidget *okno)
{
    const QMargins ramka = ramkaWidoczna(okno);
    if (!ramka.isNull())
        return ramka;
    // A window without a frame of its own asks for none.
    if (okno->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    // The main window's frame tells what this window system draws, where it draws more than
    // the common frame (a maximised window's has no borders, so never less than that).
    QMargins wieksza = kZwyklaRamka;
    if (const QWidget *glowne = state().oknoGlowne; glowne && glowne != okno) {
        const QMargins g = ramkaWidoczna(glowne);
        wieksza = QMargins(qMax(g.left(), wieksza.left()), qMax(g.top(), wieksza.top()),
                           qMax(g.right(), wieksza.right()), qMax(g.bottom(), wieksza.bottom()));
    }
    return wieksza;
}

void umiescNaEkranie(QWidget *okno)
{
    if (!jestOknem(okno)
        || (okno->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QMargins ramka = ramkaOkna(okno);
    const QRect zewnatrz = okno->geometry().marginsAdded(ramka);
    const QRect cel = wObszarze(zewnatrz, ekranOknaGlownego().dostepny);
    if (cel == zewnatrz)
        return;
    QRect wnetrze = cel.marginsRemoved(ramka);
    // Made smaller only as far as the window allows; what is left over lies past the right
    // and bottom edges, the caption and the left side on the screen.
    wnetrze.setSize(wnetrze.size().expandedTo(okno->minimumSize()));
    // The inside placed, not the frame: some window systems place a frame given before the
    // window is framed by the frame it gets afterwards.
    okno->setGeometry(wnetrze);
}

void pilnujOkien(bool tak)
{
    QPointer<StrazOkien> &s = straz();
    if (tak && !s && qApp) {
        s = new StrazOkien(qApp);
        qApp->installEventFilter(s);
    } else if (!tak && s) {
        qApp->removeEventFilter(s);
        delete s.data();
    }
}

} // namespace core
