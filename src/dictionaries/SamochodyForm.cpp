/*
 * Builds the vehicles window on the shared dictionary form: a framed grid of TS_Auta rows above
 * one row of four edit boxes (label, group, seats, parcels) with a button at each end. The form's
 * overridden hooks drive loading: wczytaj gives the rows, przedWypelnieniem hides the grid,
 * wypelnijWiersz fills each row, and poWypelnieniu labels, sizes and shows the grid again. Saving,
 * deleting and toggling go to the data functions of Slowniki. Any click in the grid stores its
 * column in m_kolumna, and a double-click sets it too.
 */
#include "dictionaries/SamochodyForm.h"

#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "core/Utils.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace dictionaries
{

namespace
{

constexpr int kKolumnaAktywnosci = 1;
constexpr int kDlugoscRejestracji = 10; // the width of TS_Auta.Rejestracja

// Draws the cell's picture centred, with the cell's own background and selection.
class ObrazNaSrodku : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The standard item drawing paints only the background, focus and selection, because the icon,
    // decoration flag and text are cleared first. The picture is then drawn by hand in a centred
    // square.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QPixmap obraz = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        opt.text.clear();
        const QWidget *w = option.widget;
        QStyle *styl = w ? w->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        if (obraz.isNull())
            return;
        // The square's side is the cell's shorter side less 2 pixels, but never larger than the
        // picture. A 60 by 20 cell with the 32-pixel picture gives min(18, 32) = 18, an 18 by 18
        // square centred in the cell.
        const int bok = qMin(qMin(option.rect.width(), option.rect.height()) - 2, obraz.width());
        QRect r(0, 0, bok, bok);
        r.moveCenter(option.rect.center());
        painter->drawPixmap(r, obraz);
    }
};

// A count box: a number at all first (the common check), then a whole number 0 to 99, both
// with the box's own message.
bool sprawdzPojemnosc(QLineEdit *pole, const QString &komunikat)
{
    // The common check runs first, so its message covers text that is no number at all. A number
    // outside 0 to 99 or with a fraction, such as 100 or 2.5, is caught by pojemnoscPojazdu and
    // gets the same message, a beep and the focus.
    if (!core::CheckNumber(pole, komunikat))
        return false;
    if (pojemnoscPojazdu(pole->text()))
        return true;
    core::dialogHost().beep();
    core::Komunikat(komunikat, 2, 0);
    pole->setFocus();
    return false;
}

// Every box sits on the same row, 4230 twips from the top and 315 twips high. Only the left edge,
// width and length limit differ.
QLineEdit *pole(QWidget *rodzic, const char *nazwa, int maxLength, int l, int w)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(maxLength);
    tloPodpowiedzi(e);
    core::setTwipsGeometry(e, l, 4230, w, 315);
    return e;
}

} // namespace

QPixmap obrazAktywny(bool aktywny)
{
    // A 32 by 32 transparent picture with a rounded box; the green tick is drawn only when aktywny
    // is true.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(28, 81, 128), 2));
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    if (aktywny) {
        g.setPen(QPen(QColor(33, 161, 33), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)}));
    }
    return p;
}

SamochodyForm::SamochodyForm(QWidget *parent)
    : DictionaryForm(parent, QStringLiteral("SamochodyForm"), QStringLiteral("Auta"), 5025, 4575)
{
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    core::setTwipsGeometry(Shape1, 45, 45, 4935, 4155);
    Shape1->lower();
    core::setTwipsGeometry(Grid1, 60, 60, 4905, 4125);

    // The count boxes allow two characters, enough for the largest count 99. The group box allows
    // one.
    XPText1 = pole(this, "XPText1", kDlugoscRejestracji, 845, 1605);
    XPText4 = pole(this, "XPText4", 1, 2465, 735);
    XPText2 = pole(this, "XPText2", 2, 3215, 735);
    XPText3 = pole(this, "XPText3", 2, 3965, 700);
    XPText2->setAlignment(Qt::AlignRight);
    XPText3->setAlignment(Qt::AlignRight);
    core::setTwipsGeometry(Command2, 60, 4230, 315, 315);
    core::setTwipsGeometry(Command1, 4695, 4230, 315, 315);

    Grid1->setColumnCount(6);
    // Only column 1 is drawn through the centring delegate; the other columns use the grid's
    // default drawing.
    Grid1->setItemDelegateForColumn(kKolumnaAktywnosci, new ObrazNaSrodku(Grid1));
    Grid1->horizontalHeader()->setFixedHeight(core::twipsToPixels(500));
    Grid1->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    connect(Grid1, &QTableWidget::cellClicked, this,
            [this](int, int column) { m_kolumna = column; });

    // Load.
    ustawPozycje();
    ustawZapamietanyWiersz(0);
    WypGrid1();
}

QVector<QSqlRecord> SamochodyForm::wczytaj()
{
    // ID after the label keeps vehicles with equal labels in a fixed order from one reload to the
    // next.
    return wczytajListe(QStringLiteral("SELECT * FROM TS_Auta ORDER BY Rejestracja, ID"));
}

void SamochodyForm::przedWypelnieniem()
{
    Grid1->hide();
}

void SamochodyForm::wypelnijWiersz(int row, const QSqlRecord &record)
{
    // The picture is ticked only when A is non-null and equal to 1, the same rule
    // przelaczonaAktywnosc uses to pick the new value. This hook sets no item in column 0.
    const QVariant a = record.value(QStringLiteral("A"));
    auto *aktywny = new QTableWidgetItem;
    aktywny->setData(Qt::DecorationRole, obrazAktywny(!a.isNull() && a.toInt() == 1));
    Grid1->setItem(row, kKolumnaAktywnosci, aktywny);
    Grid1->setItem(row, 2,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Rejestracja")))));
    Grid1->setItem(row, 3,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Grupa")))));
    for (int c = 4; c <= 5; ++c) {
        auto *it = new QTableWidgetItem(
            tekstKomorki(record.value(c == 4 ? QStringLiteral("O") : QStringLiteral("P"))));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setItem(row, c, it);
    }
}

void SamochodyForm::poWypelnieniu()
{
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("A"),
                                      QStringLiteral("Oznaczenie"), QStringLiteral("Grupa"),
                                      QStringLiteral("Ile osób"), QStringLiteral("Ile paczek")});
    for (int c = 2; c <= 3; ++c)
        if (QTableWidgetItem *h = Grid1->horizontalHeaderItem(c))
            h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each column at least as wide as its caption; "Oznaczenie" takes what the others leave,
    // less the designed 250 twips.
    const int szerokosci[6] = {500, 285, 0, 750, 750, 750};
    // The label column gets what is left after the margin and the other five columns. For example,
    // a 330-pixel grid with a 17-pixel margin and 200 pixels for the others offers it 113 pixels.
    int reszta = Grid1->width() - core::twipsToPixels(250);
    for (int c = 0; c < 6; ++c) {
        if (c == 2)
            continue;
        Grid1->setColumnWidth(c,
                              core::szerokoscKolumny(Grid1, c, core::twipsToPixels(szerokosci[c])));
        reszta -= Grid1->columnWidth(c);
    }
    Grid1->setColumnWidth(2, core::szerokoscKolumny(Grid1, 2, reszta));
    Grid1->show();
}

void SamochodyForm::Grid1_DblClick(int row, int column)
{
    if (Grid1->rowCount() == 0 || row < 0)
        return;
    m_kolumna = column;
    if (column != kKolumnaAktywnosci) {
        wejdzWEdycje(row);
        return;
    }
    // The active flag changes at once, without password or question.
    const WynikZapisu w = przelaczAktywnosc(rekord(row));
    ustawZapamietanyWiersz(row);
    if (odmowaZapisu(w, QApplication::palette().color(QPalette::Highlight)))
        return;
    if (!w.ok) {
        pokazBlad(w.blad);
        return;
    }
    // A successful toggle marks the window changed, which pokazSamochodyForm reports to its
    // caller. The grid is reloaded because the cell's picture is not updated in place.
    oznaczZmiane();
    ustawZapamietanyWiersz(row);
    WypGrid1();
}

void SamochodyForm::wypelnijPola(const QSqlRecord &record)
{
    XPText1->setText(tekstKomorki(record.value(QStringLiteral("Rejestracja"))));
    XPText4->setText(tekstKomorki(record.value(QStringLiteral("Grupa"))));
    XPText2->setText(tekstKomorki(record.value(QStringLiteral("O"))));
    XPText3->setText(tekstKomorki(record.value(QStringLiteral("P"))));
}

QWidget *SamochodyForm::poleNazwy() const
{
    return XPText1;
}

void SamochodyForm::Zapisz()
{
    // Each check stops the save at the first failure, in this order: label present, label not
    // already in grid column 2, then the seat count and the parcel count.
    if (!core::CheckText(XPText1, QStringLiteral("Nie wprowadzono REJESTRACJI - Popraw!")))
        return;
    const QString rejestracja = XPText1->text();
    if (!sprawdzDuplikat(2, rejestracja, XPText1, QStringLiteral("OZNACZENIE "),
                         QStringLiteral(" istnieje - wprowadź inne oznaczenie - Przerywam!")))
        return;
    if (!sprawdzPojemnosc(XPText2, QStringLiteral("Niepoprawna LICZBA OSÓB - Popraw !")))
        return;
    if (!sprawdzPojemnosc(XPText3, QStringLiteral("Niepoprawna LICZBA PACZEK - Popraw !")))
        return;
    // Both optionals hold a value because sprawdzPojemnosc has just accepted the same texts. An
    // edytowaneId of 0 adds an active vehicle.
    const WynikZapisu w =
        zapiszPojazd(edytowaneId(), rejestracja, XPText4->text(),
                     *pojemnoscPojazdu(XPText2->text()), *pojemnoscPojazdu(XPText3->text()),
                     edytowanyRekord());
    zakonczZapis(w, QApplication::palette().color(QPalette::Highlight));
}

QString SamochodyForm::pytanieUsuniecia() const
{
    return QStringLiteral("Czy jesteś pewien że usunąć wskazany pojazd ?");
}

WynikZapisu SamochodyForm::usunRekord(int id)
{
    return usunPojazd(id);
}

bool pokazSamochodyForm(QWidget *parent)
{
    // The window lives on the stack for one modal run. Its changed flag is read after exec returns
    // and before the window is destroyed.
    SamochodyForm okno(parent);
    okno.exec();
    return okno.zmieniono();
}

} // namespace dictionaries
