/*
 * The departure confirmation dialog: a check box for whether the booking is confirmed, and a time
 * box of at most five characters. The caller fills both before showing it and reads them back
 * after it closes. Saving normalises a non-empty time and keeps the dialog open until the time is
 * in "hh:mm" form.
 */
#include "lists/PotwierdzForm.h"

#include "core/Komunikat.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace lists
{

QString normalizujGodzine(const QString &tekst)
{
    // Both separators become ":" before padding, so "7,30" and "7.30" each give "07:30". A short
    // text such as "7,5" becomes "007:5", which the check then rejects.
    QString t = tekst;
    t.replace(QLatin1Char(','), QLatin1Char(':'));
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    return t.rightJustified(5, QLatin1Char('0'));
}

bool poprawnaGodzina(const QString &tekst)
{
    // The anchors make the whole text match, so "07:30x" or "7:30" fail.
    static const QRegularExpression wzor(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return wzor.match(tekst).hasMatch();
}

PotwierdzForm::PotwierdzForm(QWidget *parent)
    : MalyDialog(parent, QStringLiteral("PotwierdzForm"), QStringLiteral("Potwierdzenie wyjazdu"))
{
    XPCheck1 = new QCheckBox(QStringLiteral("Zgłoszenie potwierdzono:"), this);
    XPCheck1->setLayoutDirection(Qt::RightToLeft); // the label before its box
    umiesc(XPCheck1, QStringLiteral("XPCheck1"), QRectF(120, 120, 2700, 315));
    Label1 = napis(QStringLiteral("Label1"), QStringLiteral("Wyjazd o godzinie:"),
                   QRectF(120, 540, 1800, 255));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    XPText1 = new QLineEdit(this);
    umiesc(XPText1, QStringLiteral("XPText1"), QRectF(1980, 510, 840, 315));
    XPText1->setMaxLength(5);
    XPText1->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(QStringLiteral("Zapisz"), this);
    umiesc(Command1, QStringLiteral("Command1"), QRectF(1500, 990, 1320, 435));
    for (QWidget *w : {static_cast<QWidget *>(XPCheck1), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(XPText1), static_cast<QWidget *>(Command1)})
        w->setFont(mainwindow::czcionkaOkna(8.25));
    // The size is given in twips, like the positions of the controls.
    setFixedSize(core::twipsToPixels(2940), core::twipsToPixels(1545));
    ustawPrzyciskZapisu(Command1);
}

void PotwierdzForm::zapisz()
{
    // An empty box is accepted without a check, and the confirmation is then stored with no time.
    if (!XPText1->text().isEmpty()) {
        XPText1->setText(normalizujGodzine(XPText1->text()));
        // The check runs on the normalised text now shown in the box, so the operator sees what
        // was rejected.
        if (!poprawnaGodzina(XPText1->text())) {
            core::Komunikat(QStringLiteral("Niepoprawny CZAS - Popraw!"), 0, 16);
            XPText1->setFocus();
            return;
        }
    }
    // This point is reached only with an empty time or a valid one.
    zatwierdz();
}

} // namespace lists
