/*
 * Turns a report model into Tab-separated text and puts it on the system clipboard, for pasting
 * into a spreadsheet.
 */
#include "reports/Schowek.h"

#include "core/Komunikat.h"
#include "reports/SiatkaRaportu.h"

#include <QClipboard>
#include <QGuiApplication>

namespace reports
{

QString tekstTabeli(const ModelRaportu &model)
{
    const int kolumny = model.columnCount();
    QString out;
    // One line builder serves both titles and rows; a title getter past the list's end gives an
    // empty text, so a short title list still yields one field per column.
    auto linia = [&](const auto &komorka) {
        for (int c = 0; c < kolumny; ++c) {
            out += komorka(c);
            out += QLatin1Char('\t');
        }
        out += QStringLiteral("\r\n");
    };
    if (!model.tytuly().isEmpty())
        linia([&](int c) { return model.tytuly().value(c); });
    for (int r = 0; r < model.rowCount(); ++r)
        linia([&](int c) { return model.tekst(r, c); });
    return out;
}

void kopiujDoSchowka(const ModelRaportu &model)
{
    QClipboard *schowek = QGuiApplication::clipboard();
    schowek->clear();
    schowek->setText(tekstTabeli(model));
    core::Komunikat(QStringLiteral("Zawartość tabeli wklejono do schowka.") + QChar(13) +
                        QStringLiteral("Zawartość schowka możesz teraz wkeić do Excela."),
                    2, 64, QString());
}

} // namespace reports
