#include "core/PoleHasla.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

namespace core
{

namespace
{

// The box's own style: the application's, with "*" as the password character.
class StylHasla : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ustawPoleHasla(QLineEdit *edit)
{
    if (!edit)
        return;
    auto *styl = new StylHasla(QApplication::style()->name());
    // The box keeps the style for its whole life and takes it along when it goes.
    styl->setParent(edit);
    edit->setStyle(styl);
    edit->setEchoMode(QLineEdit::Password);
}

} // namespace core
