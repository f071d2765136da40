#pragma once

#include <QByteArray>

#include <sys/types.h>

// An X server of the test's own (Xvfb, no window manager) for the programs whose windows must
// really be drawn or stacked: started before the application, its display put in DISPLAY, and
// stopped when this ends (also when the test crashes, the server ends with it).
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

private:
    pid_t m_pid = -1;
};
