#include "SerwerX.h"

#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The helper the shell tests start their servers with too.
const char *const kPomocnik = KOLVERA_SOURCE_DIR "/tests/support/serwer_x.sh";

// The line `fd` gives up to its newline (without it), read until `termin`; empty where the
// writer ended or the time ran out first.
std::string linia(int fd, std::chrono::steady_clock::time_point termin)
{
    std::string out;
    char znak = 0;
    for (;;) {
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(
            termin - std::chrono::steady_clock::now());
        if (zostalo.count() <= 0)
            return {};
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, int(zostalo.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        const ssize_t r = read(fd, &znak, 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return {};
        if (znak == '\n')
            return out;
        out += znak;
    }
}

// Whether a client can connect to the display's socket, as libxcb tries it: the abstract one,
// then the file.
bool polaczenie(int numer)
{
    const std::string sciezka = "/tmp/.X11-unix/X" + std::to_string(numer);
    for (const bool abstrakcyjne : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

void SerwerX::uruchom()
{
    // Close-on-exec: no program the test starts later holds the pipe.
    int kanal[2];
    if (pipe2(kanal, O_CLOEXEC) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        // The server ends with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The display on the pipe; what the servers say is kept for a failure; the server does
        // not hold the test's output open.
        const int nic = open("/dev/null", O_RDWR);
        const int zapis = open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(nic, 0);
        dup2(kanal[1], 1);
        dup2(zapis < 0 ? nic : zapis, 2);
        close_range(3, ~0U, 0);
        execl("/bin/bash", "bash", kPomocnik, m_ekran.c_str(), m_log.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(kanal[1]);
    // The helper's own tries are bounded; this only keeps a hung one from holding the test.
    const std::string wyswietlacz =
        pid > 0 ? linia(kanal[0], std::chrono::steady_clock::now() + std::chrono::minutes(15))
                : std::string();
    close(kanal[0]);
    if (pid > 0 && wyswietlacz.size() > 1 && wyswietlacz[0] == ':') {
        m_pid = pid;
        m_numer = std::stoi(wyswietlacz.substr(1));
        qputenv("DISPLAY", QByteArray::fromStdString(wyswietlacz));
        return;
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    fprintf(stderr, "Xvfb did not start\n");
    wypiszLog();
}

void SerwerX::wypiszLog() const
{
    fprintf(stderr, "Xvfb wrote:\n");
    if (FILE *f = fopen(m_log.c_str(), "r")) {
        char linia[512];
        while (fgets(linia, sizeof linia, f))
            fputs(linia, stderr);
        fclose(f);
    }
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
    fprintf(stderr, "the X server of display :%d %s\n", m_numer,
            zyje ? "takes no connection" : "has ended");
    wypiszLog();
    zatrzymaj();
    uruchom();
    return dziala();
}

SerwerX::~SerwerX()
{
    zatrzymaj();
    unlink(m_log.c_str());
}
