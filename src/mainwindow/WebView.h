#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace mainwindow
{

// The embedded browser of the web tab, as the tab uses it: navigate to an address, and a widget
// that the tab places and shows. The program uses Qt WebEngine; tests use a recording fake.
class WebView
{
public:
    virtual ~WebView() = default;
    // The address as typed; one without a scheme is completed by the browser.
    virtual void navigate(const QString &address) = 0;
    virtual QWidget *widget() = 0;
};

using WebViewFactory = std::function<std::unique_ptr<WebView>(QWidget *parent)>;

// The factory of the browsers that web tabs create from now on. Without one a tab gets an inert
// view that loads nothing (a window built outside the program, in tests of other subsystems).
void setWebViewFactory(WebViewFactory factory);
std::unique_ptr<WebView> createWebView(QWidget *parent);

// The Qt WebEngine browser of the running program.
std::unique_ptr<WebView> createWebEngineView(QWidget *parent);

} // namespace mainwindow
