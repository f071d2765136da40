/*
 * Shows a list (a few sentences and their lines) in a dialog and lets the operator copy, print or
 * save it. The three buttons all work from the same text, built by tekstListy from the ListRequest
 * the dialog keeps a copy of, so the clipboard, the printout and the file never differ.
 * zapiszListe picks a file name that is not taken yet and writes the file whole or not at all. The
 * constructor builds the widgets, formats the lines and sizes the window to fit the screen of the
 * main window.
 */
#include "core/OknoListy.h"

#include "core/Clock.h"
#include "core/DrukarkaD.h"
#include "core/Komunikat.h"
#include "core/PapierDrukarki.h"
#include "core/Startup.h"
#include "core/Umieszczenie.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace core
{

QString tekstListy(const ListRequest &request)
{
    // Carriage returns in the sentences become line breaks, so "A\rB" with lines {"x", "y"} gives
    // "A\nB\n\nx\ny\n".
    QString tekst = request.text;
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tekst + QStringLiteral("\n\n") + request.lines.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

QString zapiszListe(const ListRequest &request, const QString &folder, QString *blad)
{
    const QDir dir(folder);
    // The time stamp goes to the second, so two saves within the same second share a base name.
    const QString nazwa = request.plik + now().toString(QStringLiteral("_yyyy_MM_dd_HH_mm_ss"));
    // A list saved before in the same second keeps its own.
    QString sciezka = dir.filePath(nazwa + QStringLiteral(".txt"));
    // The number starts at 2 and grows while a file of that name exists: a third save of "Klienci"
    // within one second gets "Klienci<stamp>_3.txt".
    for (int n = 2; QFileInfo::exists(sciezka); ++n)
        sciezka = dir.filePath(nazwa + QStringLiteral("_%1.txt").arg(n));
    // Text mode: the lines end as the system's editors end them.
    QSaveFile f(sciezka);
    const QByteArray tresc = tekstListy(request).toUtf8();
    // QSaveFile writes to a temporary file and moves it into place only on commit, so a short
    // write or a failed commit leaves no half-written list. blad must point at a string, because
    // it is written to without a check.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(tresc) != tresc.size() ||
        !f.commit()) {
        *blad = f.errorString();
        f.cancelWriting();
        return QString();
    }
    // The permissions are set only after the commit, when the file exists under its final name.
    QFile::setPermissions(sciezka, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return sciezka;
}

OknoListy::OknoListy(const ListRequest &request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_request(request)
{
    setObjectName(QStringLiteral("OknoListy"));
    setWindowTitle(request.caption);

    // Same line breaks as in tekstListy, so the label shows what gets copied.
    Opis = new QLabel(request.text.split(QLatin1Char('\r')).join(QLatin1Char('\n')), this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setWordWrap(true);
    Opis->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    Lista = new QTextEdit(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setReadOnly(true);
    Lista->setAcceptRichText(false);
    Lista->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Lista->setPlainText(request.lines.join(QLatin1Char('\n')));
    // A row's further lines indented under its first, and a little room after it.
    QTextBlockFormat wiersz;
    // A hanging indent: the first line of each row starts at the edge and its wrapped lines start
    // wciecie further in. With an average character width of 7 px, the margin is 14 px and the
    // indent is -14 px.
    const int wciecie = 2 * fontMetrics().averageCharWidth();
    wiersz.setLeftMargin(wciecie);
    wiersz.setTextIndent(-wciecie);
    wiersz.setBottomMargin(fontMetrics().height() / 3.0);
    QTextCursor kursor(Lista->document());
    kursor.select(QTextCursor::Document);
    // The whole document is selected so that every row (one block per line) gets the format.
    kursor.mergeBlockFormat(wiersz);

    const auto przycisk = [this](const char *nazwa, const QString &tekst) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        // With autoDefault off, Enter does not press whichever button has the focus; only OK, the
        // default, answers it.
        b->setAutoDefault(false);
        return b;
    };
    Kopiuj = przycisk("Kopiuj", QStringLiteral("&Kopiuj"));
    Drukuj = przycisk("Drukuj", QStringLiteral("&Drukuj"));
    Zapisz = przycisk("Zapisz", QStringLiteral("&Zapisz do pliku"));
    OK = przycisk("OK", QStringLiteral("&OK"));
    OK->setDefault(true);

    auto *przyciski = new QHBoxLayout;
    przyciski->addWidget(Kopiuj);
    przyciski->addWidget(Drukuj);
    przyciski->addWidget(Zapisz);
    przyciski->addStretch(1);
    przyciski->addWidget(OK);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(Opis);
    // The stretch factor gives all spare height to the list, so the sentences and buttons keep
    // their natural size.
    uklad->addWidget(Lista, 1);
    uklad->addLayout(przyciski);

    connect(Kopiuj, &QPushButton::clicked, this, &OknoListy::Kopiuj_Click);
    connect(Drukuj, &QPushButton::clicked, this, &OknoListy::Drukuj_Click);
    connect(Zapisz, &QPushButton::clicked, this, &OknoListy::Zapisz_Click);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    // As large as a long list reads well, never larger than the screen leaves room for: the
    // list scrolls, the sentences and the buttons stay whole.
    const QRect ekran = ekranOknaGlownego().dostepny;
    const QMargins ramka = ramkaOkna(this);
    const QSize najwiecej(ekran.width() - ramka.left() - ramka.right(),
                          ekran.height() - ramka.top() - ramka.bottom());
    // Each size is capped by the room left once the frame is taken off. On an 800 px wide screen
    // with 8 px side frames, the width is 784, not 860, and the minimum stays 420.
    setMinimumSize(qMin(420, najwiecej.width()), qMin(320, najwiecej.height()));
    resize(qMin(860, najwiecej.width()), qMin(560, najwiecej.height()));
    // Centers the window on the available area before umiescNaEkranie gets it.
    move(ekran.center() - QRect(QPoint(), size()).center());
    umiescNaEkranie(this);
}

void OknoListy::Kopiuj_Click()
{
    QGuiApplication::clipboard()->setText(tekstListy(m_request));
}

void OknoListy::Drukuj_Click()
{
    QString nazwa;
    // When WybierzDrukarke returns false, nothing is printed.
    if (!WybierzDrukarke(nazwa))
        return;
    // The special entry stands for the system default printer; any other name is looked up as
    // given.
    const QPrinterInfo info = nazwa == kDomyslnaDrukarkaWpis ? QPrinterInfo::defaultPrinter()
                                                             : QPrinterInfo::printerInfo(nazwa);
    if (info.isNull()) {
        Komunikat(QStringLiteral("Nie znaleziono drukarki %1.").arg(nazwa), 2, 16);
        return;
    }
    QPrinter drukarka(info, QPrinter::HighResolution);
    drukarka.setDocName(m_request.caption);
    // The paper is set before the document is laid out. A warning about substitute paper is shown
    // before the job is sent, not after.
    const QString oPapierze = ustawPapier(drukarka, QPageLayout::Portrait);
    if (!oPapierze.isEmpty())
        Komunikat(oPapierze, 2, 48);
    // The document wraps its lines in the part of the paper the printer reaches.
    QTextDocument dokument;
    dokument.setPlainText(tekstListy(m_request));
    dokument.print(&drukarka);
}

void OknoListy::Zapisz_Click()
{
    FileRequest prosba;
    prosba.title = QStringLiteral("Wskaż folder, w którym zapisać listę");
    prosba.initialDir = GetSpecialFolder(5);
    prosba.parent = this;
    const QString folder = dialogHost().chooseFolder(prosba);
    // An empty folder means no folder was chosen, and nothing is written.
    if (folder.isEmpty())
        return;
    QString blad;
    const QString plik = zapiszListe(m_request, folder, &blad);
    if (plik.isEmpty())
        Komunikat(QStringLiteral("Nie udało się zapisać listy w folderze %1 (%2).")
                      .arg(QDir::toNativeSeparators(folder), blad),
                  2, 16);
    else
        Komunikat(QStringLiteral("Listę zapisano w pliku:\r%1").arg(QDir::toNativeSeparators(plik)),
                  2, 64);
}

} // namespace core
