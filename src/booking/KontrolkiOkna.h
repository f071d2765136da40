#pragma once

// Placing the controls of the client card and the booking window: both are laid out in twips
// from their own tables, not from the main window's design table.

#include "core/Twips.h"

#include <QLineEdit>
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

} // namespace booking
