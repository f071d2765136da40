#include "mainwindow/WebView.h"

#include <QWidget>

namespace mainwindow
{

namespace
{
WebViewFactory &factory()
{
    static WebViewFactory f;
    return f;
}

// Loads nothing: a window built without the program's browser shows an empty page.
class PustyWebView : public WebView
{
public:
    explicit PustyWebView(QWidget *parent) : m_widget(new QWidget(parent)) {}
    void navigate(const QString &) override {}
    QWidget *widget() override { return m_widget; }

private:
    QWidget *m_widget;
};
} // namespace

void setWebViewFactory(WebViewFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<WebView> createWebView(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return std::make_unique<PustyWebView>(parent);
}

} // namespace mainwindow
