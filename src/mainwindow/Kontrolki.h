#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;

class QWidget;

// The building blocks of the main window's pages: side panels, bars, frames and lists, each
// named and placed in twips. Geometry set through here is also kept exactly (fractional twips),
// so that rules reading one control's result for another do not pile up pixel rounding.
namespace mainwindow
{

// The control's geometry in twips: the exact value last set through ustawGeometrieTwips while
// the control still stands there, else its pixel geometry converted.
QRectF geometriaTwips(const QWidget *w);
void ustawGeometrieTwips(QWidget *w, const QRectF &twips);

// Names the control and places it at its design rectangle (Uklad.h), or at `twips` when the
// design table has none for it.
void nazwij(QWidget *w, const QString &name, const QRectF &twips = QRectF());

// A borderless page that fills one tab.
QWidget *utworzStrone(QWidget *parent, const QString &name);
// A side panel or a bar: the system highlight colour as background.
QFrame *utworzPanel(QWidget *parent, const QString &name, const QRectF &twips = QRectF());
// A button whose caption breaks into lines where it is wider than the button, so that a long
// caption on a narrow button is read whole.
class PrzyciskZawijany : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The room the caption is laid out in.
    QRect miejscePodpisu() const { return rect().adjusted(4, 2, -4, -2); }
    // The flags it is laid out with.
    static constexpr int kUlozenie = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A caption that elides with "…" what does not fit its width, and shows it whole otherwise.
class NapisSkracany : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A caption of a bar or a side panel: yellow bold 9.75 pt; it elides what does not fit.
QLabel *utworzNapis(QWidget *parent, const QString &name, const QString &text, double left,
                    double top, double width = 0);
// The outline around one list: 1 wide in RGB 127, 157, 185 unless told otherwise.
QFrame *utworzRamke(QWidget *parent, const QString &name,
                    const QColor &colour = QColor(127, 157, 185), int width = 1);
// A list (read-only grid with one header row), raised above its frame.
QTableWidget *utworzSiatke(QWidget *parent, const QString &name);
// The same for a list whose model its subsystem sets.
QTableView *utworzWidokSiatki(QWidget *parent, const QString &name);
QComboBox *utworzCombo(QWidget *parent, const QString &name, const QRectF &twips,
                       bool editable = false);
QLineEdit *utworzPoleTekstu(QWidget *parent, const QString &name, const QRectF &twips,
                            bool readOnly = false);
QPushButton *utworzPrzycisk(QWidget *parent, const QString &name, const QString &caption,
                            const QRectF &twips);
// A small picture used as a button: a tool button with an icon of the style and a tooltip.
QToolButton *utworzIkone(QWidget *parent, const QString &name, int standardIcon,
                         const QString &toolTip, const QRectF &twips);

// The fonts of the window: "Microsoft Sans Serif" 9.75 pt, for which Liberation Sans stands in.
QFont czcionkaOkna(double points = 9.75, bool bold = false);

} // namespace mainwindow
