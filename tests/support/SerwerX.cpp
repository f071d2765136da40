#include "SerwerX.h"

#include <QtGlobal>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Starts Xvfb on display `numer`, its output appended to `log`; its pid, or -1 where it did not
// come up (the display taken, or no Xvfb).
pid_t uruchomXvfb(int numer, const std::string &ekran, const std::string &log)
{
    int kanal[2];
    if (pipe(kanal) != 0)
        return -1;
    const std::string wyswietlacz = ':' + std::to_string(numer);
    const pid_t pid = fork();
    if (pid == 0) {
        close(kanal[0]);
        // The server ends with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server must not hold the test's output open; what it says is kept for a failure.
        const int nic = open("/dev/null", O_RDWR);
        int zapis = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (zapis < 0)
            zapis = nic;
        dup2(nic, 0);
        dup2(zapis, 1);
        dup2(zapis, 2);
        const std::string fd = std::to_string(kanal[1]);
        execlp("Xvfb", "Xvfb", wyswietlacz.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
               ekran.c_str(), "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(kanal[1]);
    char bufor[32] = {};
    const ssize_t n = pid > 0 ? read(kanal[0], bufor, sizeof bufor - 1) : -1;
    close(kanal[0]);
    if (pid > 0 && n <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Whether a client can connect to the display's socket, as libxcb tries it: the abstract one,
// then the file.
bool polaczenie(int numer)
{
    const std::string sciezka = "/tmp/.X11-unix/X" + std::to_string(numer);
    for (const bool abstrakcyjne : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un adres{};
        adres.sun_family = AF_UNIX;
        const size_t poczatek = abstrakcyjne ? 1 : 0;
        sciezka.copy(adres.sun_path + poczatek, sizeof adres.sun_path - 1 - poczatek);
        const socklen_t dlugosc =
            socklen_t(offsetof(sockaddr_un, sun_path) + poczatek + sciezka.size());
        const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&adres), dlugosc) == 0;
        close(fd);
        if (ok)
            return true;
    }
    return false;
}

} // namespace

SerwerX::SerwerX(const char *ekran)
    : m_ekran(ekran), m_log("/tmp/kolvera-xvfb-" + std::to_string(getpid()) + ".log")
{
    uruchom();
}

// A display number of its own, drawn at random, not the first free one: the tests start and
// end servers side by side, and a CI run met a display that did not take the program's
// connection right after Xvfb announced it. A number taken makes the new server end at once.
void SerwerX::uruchom()
{
    std::random_device los;
    for (int proba = 0; proba < 20; ++proba) {
        const int numer = 100 + int(los() % 30000);
        const pid_t pid = uruchomXvfb(numer, m_ekran, m_log);
        if (pid > 0) {
            m_pid = pid;
            m_numer = numer;
            qputenv("DISPLAY", QByteArray(":") + QByteArray::number(numer));
            return;
        }
    }
    fprintf(stderr, "Xvfb did not start\n");
}

void SerwerX::zatrzymaj()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

bool SerwerX::wznowJesliPadl()
{
    // Reaped here where it has ended, so that no later kill meets another process's pid.
    const bool zyje = m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
    if (!zyje)
        m_pid = -1;
    else if (polaczenie(m_numer))
        return true;
    fprintf(stderr, "the X server of display :%d %s; Xvfb wrote:\n", m_numer,
            zyje ? "takes no connection" : "has ended");
    if (FILE *f = fopen(m_log.c_str(), "r")) {
        char linia[512];
        while (fgets(linia, sizeof linia, f))
            fputs(linia, stderr);
        fclose(f);
    }
    zatrzymaj();
    uruchom();
    return dziala();
}

SerwerX::~SerwerX()
{
    zatrzymaj();
    unlink(m_log.c_str());
}
