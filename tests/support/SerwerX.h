#pragma once

#include <QByteArray>

#include <string>

#include <sys/types.h>

// An X server of the test's own (Xvfb, no window manager) for the programs whose windows must
// really be drawn or stacked: started (by tests/support/serwer_x.sh, as the shell tests start
// theirs) before the application, its display put in DISPLAY once a client has been served on
// it, and stopped when this ends (also when the test crashes, the server ends with it).
class SerwerX
{
public:
    // ekran: the screen as Xvfb takes it ("1280x1024x24").
    explicit SerwerX(const char *ekran);
    ~SerwerX();
    SerwerX(const SerwerX &) = delete;
    SerwerX &operator=(const SerwerX &) = delete;

    // Whether the server started and DISPLAY names it.
    bool dziala() const { return m_pid > 0; }

    // Where the server ended or its display no longer takes a connection, says so with what
    // Xvfb wrote, and starts another (DISPLAY then names the new one): for a test whose client
    // could not reach the display. Whether a server now runs.
    bool wznowJesliPadl();

private:
    void uruchom();
    void zatrzymaj();
    // What the servers wrote, to the test's error output.
    void wypiszLog() const;

    std::string m_ekran;
    std::string m_log;
    pid_t m_pid = -1; // the helper, which the server ends with
    int m_numer = -1;
};
