#pragma once

#include <QString>
#include <QWidget>

// A modeless edit window of the window protocol (the client card, the booking window, the parcel
// order window). It is shown while the main window is disabled; every time it becomes active it
// writes its name into OknoEdycji; when it unloads it clears OknoEdycji and reports its closing
// with the mode word it leaves in TrybOkna (empty after a cancel), from which the main window
// knows what to refresh. It has no close box: only its own buttons close it.
namespace core
{

class OknoEdycyjne : public QWidget
{
    Q_OBJECT
public:
    // nazwa: the value of OknoEdycji while the window is open ("Klient", "Wyjazd", "Paczki").
    explicit OknoEdycyjne(const QString &nazwa, QWidget *parent = nullptr);

    QString nazwaOkna() const { return m_nazwa; }
    bool zamkniete() const { return m_zamkniete; }

signals:
    // The window has unloaded; trybOkna is TrybOkna as it left it.
    void zamknieto(const QString &trybOkna);

protected:
    // What the window does each time it becomes active, after OknoEdycji was set.
    virtual void Form_Activate() {}
    // The unload: OknoEdycji empty, the closing reported, the window hidden and deleted later.
    void zamknijOkno();

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void aktywuj();

    QString m_nazwa;
    bool m_zamkniete = false;
    bool m_aktywacjaZaplanowana = false;
};

} // namespace core
