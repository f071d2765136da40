#pragma once

#include <QString>

// The advisory lock by which running programs share the main database file, and by which an
// action that works on the file as a whole (export, import, securing, re-index) takes it for
// itself. The database engine's own locks show only open transactions, and a file that is open
// may still be renamed under a running program: this lock says "a program works on this file".
namespace core {

// One lock on one file, held through a handle of its own; never blocks. A holder in another
// process, or another holder in this one, conflicts with it as the kinds say.
class BlokadaPliku {
public:
    enum class Rodzaj { Wspolna, Wylaczna };

    BlokadaPliku() = default;
    ~BlokadaPliku();
    BlokadaPliku(const BlokadaPliku &) = delete;
    BlokadaPliku &operator=(const BlokadaPliku &) = delete;

    enum class Wynik {
        Zablokowano, // the lock is held
        Zajety,      // another holder's lock conflicts
        Blad,        // the file cannot be opened, or its file system offers no locks
    };

    // Takes (or changes to) the lock of that kind on the file at `path`. A lock held on another
    // file, or on a former file of that name that a rename replaced, is released first. The
    // reason of a failure goes to *error; a shared lock held before a refused exclusive one is
    // held again.
    Wynik zablokuj(const QString &path, Rodzaj rodzaj, QString *error = nullptr);
    void zwolnij();

    bool trzyma() const { return m_uchwyt >= 0; }
    Rodzaj rodzaj() const { return m_rodzaj; }
    QString sciezka() const { return m_sciezka; }

private:
    bool tenSamPlik(const QString &path) const;

    qintptr m_uchwyt = -1;
    Rodzaj m_rodzaj = Rodzaj::Wspolna;
    QString m_sciezka;
};

// The lock of this program on its main database file (core::plikBazy()).
BlokadaPliku &blokadaBazy();

// The shared lock of a running program, taken whenever the main file is opened. A holder of the
// exclusive lock is waited for a few seconds (an export of a large file takes a while).
bool zablokujBazeWspolnie(QString *error = nullptr);

// The main file for this program alone: the exclusive lock, at once or not at all. The text
// of a refusal says that another program works on the file.
bool zablokujBazeWylacznie(QString *error = nullptr);

} // namespace core
