/*
 * Reads a date out of a text box and lets the user choose another in a calendar, writing it back
 * in the program's date format. WybierzDate gives the dialog host the starting date and the screen
 * position in pixels. The Kalendarz window reports its outcome through state().WynikOK: 0 until a
 * date is accepted, and -1 after Enter or a double-click.
 */
#include "core/Kalendarz.h"

#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Twips.h"
#include "core/Utils.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

namespace core
{

QDate dataZPola(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // A valid ISO date is returned at once. Text that czyData rejects returns the invalid date
    // without any locale format being tried.
    if (d.isValid() || !czyData(t))
        return d;
    const QLocale locale;
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        d = locale.toDate(t, format);
        if (d.isValid())
            return d;
        // Text that also carries a time still yields its date part.
        const QDateTime dt = locale.toDateTime(t, format);
        if (dt.isValid())
            return dt.date();
    }
    // Day and month without their leading zeros ("5.3.2020"), which the date check accepts too.
    QString bezZer = locale.dateFormat(QLocale::ShortFormat);
    // For example, a short format "dd.MM.yyyy" becomes "d.M.yyyy", which also reads single-digit
    // days and months.
    bezZer.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"),
                                                                        QStringLiteral("M"));
    return locale.toDate(t, bezZer);
}

bool WybierzDate(QLineEdit *box, const QString &caption, QPoint positionTwips)
{
    // With no box there is nothing to read or write, so no window opens.
    if (!box)
        return false;
    DateRequest r;
    r.caption = caption;
    r.position = QPoint(twipsToPixels(positionTwips.x()), twipsToPixels(positionTwips.y()));
    r.positioned = true;
    const QDate wpisana = dataZPola(box->text());
    r.date = wpisana.isValid() ? wpisana : today();

    // WynikOK is cleared before the picker opens, so a cancelled or failed pick leaves 0.
    state().WynikOK = 0;
    const DateResult wynik = dialogHost().pickDate(r);
    // An accepted but invalid date counts as a cancel and leaves the box untouched.
    if (!wynik.accepted || !wynik.date.isValid())
        return false;
    state().WynikOK = -1;
    // The date is written in state().FormatDaty, the same text dataZPola is later asked to read.
    box->setText(wynik.date.toString(state().FormatDaty));
    return true;
}

Kalendarz::Kalendarz(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Kalendarz"));
    setWindowTitle(QStringLiteral("Wskaż date"));

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    MonthView1->setFirstDayOfWeek(Qt::Monday);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->move(0, 0);
    MonthView1->adjustSize();
    // The window fits itself around the calendar.
    setFixedSize(MonthView1->size());

    connect(MonthView1, &QCalendarWidget::activated, this, &Kalendarz::MonthView1_DateDblClick);
    MonthView1->installEventFilter(this);
    // The day grid is a child view that receives key presses while it has focus, so it needs the
    // filter too.
    if (auto *widok = MonthView1->findChild<QTableView *>())
        widok->installEventFilter(this);
    // WynikOK starts at 0, so closing through the close box reads as no choice.
    state().WynikOK = 0;
}

void Kalendarz::MonthView1_DateDblClick()
{
    // Lets the double-clicked day show as chosen before the window goes.
    Czekaj(200);
    state().WynikOK = -1;
    accept();
}

bool Kalendarz::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            state().WynikOK = -1;
            accept();
            // Returning true keeps the key away from the calendar itself.
            return true;
        case Qt::Key_Escape:
            state().WynikOK = 0;
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace core
