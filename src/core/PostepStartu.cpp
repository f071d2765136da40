#include "core/PostepStartu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace core
{

namespace
{

// Between two drawings of the window while the figure stands still (an engine's step that
// takes long on its own): often enough to look alive, seldom enough to cost nothing.
constexpr int kOdstepMs = 100;
// The text keeps its width; a longer one takes more lines, and the window grows to hold them.
constexpr int kSzerokoscTekstu = 420;

// The window itself: its close box does nothing, the start-up closes it.
class OknoPostepu : public QWidget
{
public:
    OknoPostepu()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

PostepStartu::PostepStartu() = default;

PostepStartu::~PostepStartu() = default;

void PostepStartu::setVisible(bool visible)
{
    if (!visible) {
        if (m_okno)
            m_okno->hide();
        return;
    }
    pokaz();
    obsluz();
}

void PostepStartu::pokaz()
{
    if (!m_okno) {
        m_okno = std::make_unique<OknoPostepu>();
        m_okno->setObjectName(QStringLiteral("PostepStartu"));
        m_okno->setWindowTitle(QStringLiteral("Kolvera"));
        auto *uklad = new QVBoxLayout(m_okno.get());
        m_tekst = new QLabel(m_okno.get());
        m_tekst->setObjectName(QStringLiteral("Tekst"));
        m_tekst->setWordWrap(true);
        m_tekst->setFixedWidth(kSzerokoscTekstu);
        m_pasek = new QProgressBar(m_okno.get());
        m_pasek->setObjectName(QStringLiteral("Pasek"));
        m_pasek->setRange(0, 100);
        m_pasek->setValue(0);
        uklad->addWidget(m_tekst);
        uklad->addWidget(m_pasek);
    }
    if (!m_okno->isVisible()) {
        m_okno->show();
        m_okno->raise();
    }
}

void PostepStartu::setStatus(const QString &text)
{
    pokaz();
    m_tekst->setText(text);
    m_tekst->setFixedHeight(m_tekst->heightForWidth(kSzerokoscTekstu));
    m_okno->adjustSize();
    m_pasek->setValue(0);
    obsluz();
}

bool PostepStartu::widoczne() const
{
    return m_okno && m_okno->isVisible();
}

void PostepStartu::setValue(int percent)
{
    if (!m_okno)
        return;
    percent = qBound(0, percent, 100);
    if (percent != m_pasek->value()) {
        m_pasek->setValue(percent);
        obsluz();
    } else if (!m_odObslugi.isValid() || m_odObslugi.elapsed() >= kOdstepMs) {
        obsluz();
    }
}

void PostepStartu::obsluz()
{
    // Drawn and served, but no click or key reaches anything while the work runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_odObslugi.start();
}

} // namespace core
