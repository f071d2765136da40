#pragma once

#include <sys/types.h>

// A window manager (openbox) on the test's own X server (DISPLAY, see SerwerX), for the tests
// whose windows must be framed, stacked and activated as on a desk: a click on a window, a task
// bar's or a pager's request to bring one forward. Started before the application, so that the
// application finds it; stopped when this ends (also when the test crashes, it ends with it).
class MenedzerOkien
{
public:
    MenedzerOkien();
    ~MenedzerOkien();
    MenedzerOkien(const MenedzerOkien &) = delete;
    MenedzerOkien &operator=(const MenedzerOkien &) = delete;

    // Whether the manager runs and has taken the screen.
    bool dziala() const { return m_pid > 0; }

private:
    void zatrzymaj();

    pid_t m_pid = -1;
};
