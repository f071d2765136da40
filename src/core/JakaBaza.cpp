/*
 * Lets the user choose how the program stores its data, either a SQLite file or an ODBC SQL
 * server, and lets them forget that choice. pokazJakaBaza passes the current type to the dialog
 * host. An accepted 1 or 2 is copied back into the shared state with WynikOK -1. The JakaBaza
 * window maps types 1 and 2 to list positions 0 and 1, shows the matching description under the
 * list and keeps the chosen type in m_typBazy. A type of 0 means none is stored yet, and then the
 * window cannot be cancelled.
 */
#include "core/JakaBaza.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/ProcessLauncher.h"
#include "core/Settings.h"
#include "core/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace core
{

QStringList typyBazy()
{
    return {QStringLiteral("Baza danych w pliku (SQLite)"),
            QStringLiteral("Serwer bazy danych SQL (ODBC)")};
}

QString opisTypuBazy(int position)
{
    // Position 0 is the file database and 1 the server. Any other position, including -1 from an
    // empty list, gives empty text.
    switch (position) {
    case 0:
        return QStringLiteral(
            "Typ bazy danych SQLite (plik .db), nie wymaga instalowania komponentów zewnętrznych. "
            "Aparat obsługi bazy danych wbudowano w program Kolvera. Zalecany dla instalacji "
            "średniej wielkości (do kilku tysięcy rekordów).");
    case 1:
        return QStringLiteral(
            "Typ bazy danych SQL wymaga zainstalowania i skonfigurowania serwera SQL (Microsoft "
            "SQL Server lub PostgreSQL) przed uruchomieniem programu Kolvera. Wymagana jest "
            "również instalacja odpowiednich sterowników ODBC. Program Kolvera testowany był na "
            "PostgreSQL przez sterownik ODBC.");
    default:
        return QString();
    }
}

void pokazJakaBaza()
{
    CoreState &s = state();
    const DatabaseTypeResult wynik = dialogHost().chooseDatabaseType(s.TypBazy);
    // A result outside 1 and 2 counts as a cancel even when the host reports it as accepted.
    if (wynik.accepted && (wynik.typ == 1 || wynik.typ == 2)) {
        s.TypBazy = wynik.typ;
        s.WynikOK = -1;
    } else {
        s.WynikOK = 0;
    }
}

void ZmienTypBazy()
{
    // Writing "0" leaves the stored type undefined, which is the value the type window refuses to
    // be cancelled from.
    writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"), QStringLiteral("0"));
    const QString pytanie =
        QStringLiteral("Aby zakończyć działanie opcji, konieczne jest ponowne uruchomienie "
                       "programu.") +
        QChar(13) + QChar(13) + QStringLiteral("Czy wykonać restart programu teraz?");
    // Any answer other than -1 returns here without a restart; the stored type has already been
    // cleared either way.
    if (Pytanie(pytanie, 2, 128) != -1)
        return;
    restartProgramu();
}

namespace
{

QFont czcionka(bool pogrubiona)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9.75);
    f.setBold(pogrubiona);
    return f;
}

// Builds a sunken, styled frame placed in twips relative to its parent.
QFrame *panel(QWidget *rodzic, const char *nazwa, int l, int t, int w, int h)
{
    auto *p = new QFrame(rodzic);
    p->setObjectName(QString::fromLatin1(nazwa));
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    setTwipsGeometry(p, l, t, w, h);
    return p;
}

} // namespace

JakaBaza::JakaBaza(int typBazy, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_typBazy(typBazy)
{
    setObjectName(QStringLiteral("JakaBaza"));
    setWindowTitle(QStringLiteral("Wybór typu bazy danych"));

    Panel1 = panel(this, "Panel1", 30, 60, 7395, 885);
    Label1 =
        new QLabel(QStringLiteral("Wskaż typ bazy danych na jakiej ma pracować program"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(czcionka(true));
    Label1->setAutoFillBackground(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    Label1->setPalette(pal);
    setTwipsGeometry(Label1, 60, 60, 7275, 255);

    Combo1 = new QComboBox(Panel1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(czcionka(true));
    QPalette czerwony = Combo1->palette();
    czerwony.setColor(QPalette::Text, QColor(255, 0, 0));
    czerwony.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    Combo1->setPalette(czerwony);
    setTwipsGeometry(Combo1, 90, 420, 4605, 315);
    // Typed keys reach eventFilter first, so the list cannot be edited from the keyboard.
    Combo1->installEventFilter(this);

    SSCommand1 = new QPushButton(QStringLiteral("&Dalej"), Panel1);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    setTwipsGeometry(SSCommand1, 4800, 390, 1215, 405);
    SSCommand2 = new QPushButton(QStringLiteral("&Anuluj"), Panel1);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    setTwipsGeometry(SSCommand2, 6120, 390, 1215, 405);
    for (QPushButton *b : {SSCommand1, SSCommand2}) {
        // With auto-default off, neither button takes Enter on its own; eventFilter presses
        // whichever button has the focus.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    Panel2 = panel(this, "Panel2", 30, 990, 7395, 1095);
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setFont(czcionka(false));
    QPalette opis = Label2->palette();
    opis.setColor(QPalette::WindowText,
                  opis.color(QPalette::Inactive, QPalette::Highlight).darker(120));
    Label2->setPalette(opis);
    setTwipsGeometry(Label2, 60, 60, 7275, 975);

    // Load: the two entries.
    Combo1->addItems(typyBazy());
    // The signal is connected after addItems, so filling the list does not call Combo1_Click.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &JakaBaza::Combo1_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &JakaBaza::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &JakaBaza::SSCommand2_Click);

    // 7470 x 2130 outside; the client area holds both panels.
    setFixedSize(twipsSize(7470 - 15, 2130 - 15));
    if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->availableGeometry();
        // The window is centred on the available area of the primary screen, not on any parent
        // window.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }

    // Activate: the entry of the current type, the file entry when none is chosen; its
    // description shows at once.
    Combo1->setCurrentIndex(m_typBazy == 1 || m_typBazy == 2 ? m_typBazy - 1 : 0);
    // setCurrentIndex emits no change signal when the index stays 0, so the description is set
    // here directly. With type 2 it is simply set twice.
    Combo1_Click();
}

void JakaBaza::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base class has shown the window, so the list rather than a button
    // starts with it.
    Combo1->setFocus();
}

void JakaBaza::Combo1_Click()
{
    const int i = Combo1->currentIndex();
    // Guards against -1, the index of an empty list.
    if (i >= 0)
        Label2->setText(opisTypuBazy(i));
}

void JakaBaza::SSCommand1_Click()
{
    const int i = Combo1->currentIndex();
    if (i < 0) {
        Komunikat(QStringLiteral("Ne wstazano Typu bazy danych - Przerywam !"), 2);
        Combo1->setFocus();
        return;
    }
    // Position 0 becomes type 1 and position 1 becomes type 2, the inverse of the mapping used in
    // the constructor.
    m_typBazy = i + 1;
    accept();
}

void JakaBaza::SSCommand2_Click()
{
    // m_typBazy changes only on "&Dalej", so this tests the type the window was opened with.
    if (m_typBazy == 0) {
        Komunikat(QStringLiteral(
                      "Nie można anulować wyboru Typu bazy danych, gdy nie jest on zdefiniowany !"),
                  2);
        Combo1->setFocus();
        return;
    }
    QDialog::reject();
}

void JakaBaza::reject()
{
    // Esc and the close box go through the same check, so neither can dismiss the window while no
    // type is defined.
    SSCommand2_Click();
}

bool JakaBaza::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Combo1) {
            // The list is only picked from: typed characters, Enter and Esc change nothing;
            // the arrow keys still move through the two entries.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                key->key() != Qt::Key_Backtab)
                return true;
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == SSCommand1)
                SSCommand1_Click();
            else if (watched == SSCommand2)
                SSCommand2_Click();
            // Enter is consumed, so QDialog does not act on it as well.
            return true;
        }
    }
    // Other keys, including Esc on a button, go on to QDialog, whose Esc handling calls the
    // overridden reject.
    return QDialog::eventFilter(watched, event);
}

} // namespace core
