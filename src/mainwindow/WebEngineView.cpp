#include "mainwindow/WebView.h"

#include <QUrl>
#include <QWebEngineView>

namespace mainwindow
{

namespace
{
class WebEngineView : public WebView
{
public:
    explicit WebEngineView(QWidget *parent) : m_view(new QWebEngineView(parent)) {}
    void navigate(const QString &address) override
    {
        // The user's own completion rules: "www.example.com" becomes an http address, a file
        // path a file address.
        m_view->setUrl(QUrl::fromUserInput(address));
    }
    QWidget *widget() override { return m_view; }

private:
    QWebEngineView *m_view;
};
} // namespace

std::unique_ptr<WebView> createWebEngineView(QWidget *parent)
{
    return std::make_unique<WebEngineView>(parent);
}

} // namespace mainwindow
