#include "MenedzerOkien.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Whether a window manager has announced itself on the root window (EWMH: the window it names
// in _NET_SUPPORTING_WM_CHECK), which it does once it manages the screen.
bool ogloszony()
{
    FILE *p = popen("xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
    if (!p)
        return false;
    std::string out;
    char blok[256];
    while (fgets(blok, sizeof blok, p))
        out += blok;
    pclose(p);
    return out.find("window id #") != std::string::npos;
}

} // namespace

MenedzerOkien::MenedzerOkien()
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The manager ends with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int nic = open("/dev/null", O_RDWR);
        dup2(nic, 0);
        dup2(nic, 1);
        close_range(3, ~0U, 0);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        fprintf(stderr, "openbox did not start: %s\n", strerror(errno));
        return;
    }
    m_pid = pid;
    // Bounded: a manager that never takes the screen fails the test instead of holding it.
    const auto termin = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < termin) {
        if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
            m_pid = -1;
            fprintf(stderr, "openbox ended before it took the screen\n");
            return;
        }
        if (ogloszony())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fprintf(stderr, "openbox did not take the screen\n");
    zatrzymaj();
}

void MenedzerOkien::zatrzymaj()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

MenedzerOkien::~MenedzerOkien()
{
    zatrzymaj();
}
