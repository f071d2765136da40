#include "core/Komunikat.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"

namespace core
{

namespace
{

const QString DomyslnyTytul = QStringLiteral("UWAGA !!!");

MessageRequest zapytanie(const QString &text, int alignment, int icon, const QString &caption,
                         int smallFont, quint32 backColor, bool showCheck, bool question)
{
    MessageRequest r;
    r.text = text;
    r.alignment = alignment;
    r.icon = icon != 0 ? icon : (question ? 128 : 16);
    r.caption = caption.isEmpty() ? DomyslnyTytul : caption;
    r.smallFont = smallFont != 0;
    r.backColor = backColor;
    r.showCheck = showCheck;
    r.question = question;
    return r;
}

// The answer is 0 until "&OK"/"TAK" says otherwise; the check box only counts on that button,
// so Esc and the close box leave the caller's last value alone.
void pokaz(const MessageRequest &request)
{
    CoreState &s = state();
    s.Odpowiedz = 0;
    dialogHost().beep();
    const MessageResult wynik = dialogHost().showMessage(request);
    if (wynik.accepted) {
        s.Odpowiedz = -1;
        s.NieWyswietlaj = wynik.checked ? 1 : 0;
    }
}

// Only the blank counts as padding here, as in the rest of the program's text handling.
QString obetnijSpacje(const QString &text)
{
    qsizetype poczatek = 0;
    qsizetype koniec = text.size();
    while (poczatek < koniec && text.at(poczatek) == QLatin1Char(' '))
        ++poczatek;
    while (koniec > poczatek && text.at(koniec - 1) == QLatin1Char(' '))
        --koniec;
    return text.mid(poczatek, koniec - poczatek);
}

} // namespace

int ikonaDlaKodu(int code)
{
    if (code < 32)
        return IkonaBledu;
    if (code < 64)
        return IkonaOstrzezenia;
    if (code < 128)
        return IkonaInformacji;
    return IkonaPytania;
}

void Komunikat(const QString &text, int alignment, int icon, const QString &caption, int smallFont,
               quint32 backColor, bool showCheck)
{
    pokaz(zapytanie(text, alignment, icon, caption, smallFont, backColor, showCheck, false));
}

int Pytanie(const QString &text, int alignment, int icon, const QString &caption, int smallFont,
            int fontSize, quint32 backColor, bool showCheck, bool domyslnieNie)
{
    MessageRequest r =
        zapytanie(text, alignment, icon, caption, smallFont, backColor, showCheck, true);
    r.fontSize = fontSize;
    r.domyslnieNie = domyslnieNie;
    pokaz(r);
    return state().Odpowiedz;
}

QString WrapText(const QString &text)
{
    QString wynik;
    QString reszta = text;
    for (;;) {
        reszta = obetnijSpacje(reszta);
        if (reszta.isEmpty())
            return wynik;
        // A full stop ends a sentence where a blank or the end of the text follows it; one
        // inside a file name or a number ("PaczkaDanych.db", "1.5") does not break it.
        qsizetype kropka = reszta.indexOf(QLatin1Char('.'));
        while (kropka >= 0 && kropka + 1 < reszta.size() && !reszta.at(kropka + 1).isSpace())
            kropka = reszta.indexOf(QLatin1Char('.'), kropka + 1);
        if (kropka < 0)
            return wynik + reszta;
        // The line keeps the character after the full stop (normally its blank).
        const qsizetype dlugosc = qMin(kropka + 2, reszta.size());
        wynik += reszta.left(dlugosc) + QLatin1Char('\r');
        reszta = reszta.mid(dlugosc);
    }
}

} // namespace core
