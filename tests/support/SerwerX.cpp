#include "SerwerX.h"

#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

SerwerX::SerwerX(const char *ekran)
{
    int kanal[2];
    if (pipe(kanal) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(kanal[0]);
        // The server ends with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server must not hold the test's output open.
        const int nic = open("/dev/null", O_RDWR);
        dup2(nic, 0);
        dup2(nic, 1);
        dup2(nic, 2);
        const std::string fd = std::to_string(kanal[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", ekran, "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(kanal[1]);
    char bufor[32] = {};
    const ssize_t n = read(kanal[0], bufor, sizeof bufor - 1);
    close(kanal[0]);
    if (pid < 0 || n <= 0) {
        fprintf(stderr, "Xvfb did not start\n");
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return;
    }
    m_pid = pid;
    qputenv("DISPLAY", QByteArray(":") + QByteArray(bufor, int(n)).trimmed());
}

SerwerX::~SerwerX()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
