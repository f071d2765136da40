#pragma once

// Placing the controls of the client card and the booking window: both are laid out in twips
// from their own tables, not from the main window's design table.

#include "core/Twips.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace booking
{

template <typename T> T *umiesc(T *w, const QString &name, int left, int top, int width,
                                int height)
{
    w->setObjectName(name);
    core::setTwipsGeometry(w, left, top, width, height);
    return w;
}

// A one-line text box of the usual height; maxLen 0 leaves its length open.
inline QLineEdit *pole(QWidget *parent, const QString &name, int left, int top, int width,
                       int maxLen)
{
    auto *e = umiesc(new QLineEdit(parent), name, left, top, width, 315);
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    return e;
}

// "Mapa" (Ctrl+M): the main window is disabled while an edit window is open, and on one screen
// the map may lie below this window, so the place from the map is picked after bringing the
// map forward from here. Shown only where the map can be used.
inline QPushButton *przyciskMapy(QWidget *okno, int left, int top)
{
    auto *b = umiesc(new QPushButton(QStringLiteral("Mapa"), okno), QStringLiteral("XPButtonMapa"),
                     left, top, 1245, 465);
    b->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    b->setToolTip(QStringLiteral("Pokaż okno mapy na wierzchu (Ctrl+M)"));
    b->setVisible(mainwindow::mainState().MapaAktywna && mainwindow::rozszerzenia().MapaNaWierzch);
    QObject::connect(b, &QPushButton::clicked, okno, [] {
        const auto &naWierzch = mainwindow::rozszerzenia().MapaNaWierzch;
        if (mainwindow::mainState().MapaAktywna && naWierzch)
            naWierzch();
    });
    return b;
}

} // namespace booking
