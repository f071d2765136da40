#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The common shape of the first tab's small modal dialogs: a fixed tool window outside the task
// bar that sees the keys before its controls do. Enter runs the accepting button, Esc leaves the
// dialog unaccepted, and so does its close box; only the accepting action sets WynikOK to -1.
namespace lists
{

class MalyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MalyDialog(QWidget *parent, const QString &name, const QString &caption);

    // Shows the dialog modally through the dialog host, placed over the first tab's client grid
    // (or centred); true when it was accepted. WynikOK holds the same answer.
    bool pokaz();

protected:
    // Names the control and places it (twips); the main window's design table is not consulted,
    // its controls share these names.
    static void umiesc(QWidget *w, const QString &name, const QRectF &twips);
    // A caption in the dialog's own colours (the main window's captions are yellow on blue).
    QLabel *napis(const QString &name, const QString &text, const QRectF &twips);
    // The accepting button: Enter anywhere in the dialog runs it.
    void ustawPrzyciskZapisu(QPushButton *przycisk);
    // "Zapisz": accepts unless a subclass finds its controls wrong.
    virtual void zapisz();
    // Accepts: WynikOK -1, the dialog hides.
    void zatwierdz();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    // Whether a key is handled by the dialog itself.
    bool klawiszOkna(QKeyEvent *event);
};

} // namespace lists
