#pragma once

#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QString>

class QCalendarWidget;
class QLineEdit;

namespace core
{

// The date picker as every caller uses it: opens with the caller's caption at the caller's
// position (twips on the screen), on the date in the box when it holds a valid date, else on
// today. When a date was chosen it is written into the box as "yyyy-mm-dd" and the result is
// true; the caller then reacts to the new date. Esc or the close box leave the box unchanged.
bool WybierzDate(QLineEdit *box, const QString &caption, QPoint positionTwips);

// The date a box holds: "yyyy-mm-dd" or a date in the program's locale; invalid otherwise.
QDate dataZPola(const QString &text);

// The window: a month calendar with Polish month and day names whatever the system's locale.
// Enter or a double-click on a date accepts it, Esc and the close box do not.
class Kalendarz : public QDialog
{
    Q_OBJECT
public:
    explicit Kalendarz(QWidget *parent = nullptr);

    QCalendarWidget *MonthView1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MonthView1_DateDblClick();
};

} // namespace core
