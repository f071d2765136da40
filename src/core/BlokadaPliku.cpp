#include "core/BlokadaPliku.h"

#include "core/Database.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core {

namespace {

const QString kZajety =
    QStringLiteral("Plik bazy danych jest w tej chwili używany przez inny program.");

#ifdef Q_OS_WIN
// Windows locks are binding on the bytes they cover: the lock covers one byte far beyond any
// database page and beyond the engine's own lock bytes, so that nobody's reads are hindered.
constexpr DWORD kOffsetHigh = 0x7FFFFFF0;

HANDLE uchwyt(qintptr h)
{
    return reinterpret_cast<HANDLE>(h);
}

bool zalozBlokade(qintptr h, BlokadaPliku::Rodzaj rodzaj)
{
    OVERLAPPED ov{};
    ov.OffsetHigh = kOffsetHigh;
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
    if (rodzaj == BlokadaPliku::Rodzaj::Wylaczna)
        flags |= LOCKFILE_EXCLUSIVE_LOCK;
    return LockFileEx(uchwyt(h), flags, 0, 1, 0, &ov);
}

void zdejmijBlokade(qintptr h)
{
    OVERLAPPED ov{};
    ov.OffsetHigh = kOffsetHigh;
    UnlockFileEx(uchwyt(h), 0, 1, 0, &ov);
}

qintptr otworz(const QString &path)
{
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<qintptr>(h);
}

void zamknij(qintptr h)
{
    CloseHandle(uchwyt(h));
}

bool tozsamosc(qintptr h, quint64 *id)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(uchwyt(h), &info))
        return false;
    *id = (quint64(info.dwVolumeSerialNumber) << 48) ^ (quint64(info.nFileIndexHigh) << 32)
          ^ info.nFileIndexLow;
    return true;
}

bool zajety()
{
    const DWORD e = GetLastError();
    return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING;
}

QString bladSystemu()
{
    return QStringLiteral("Błąd systemu %1").arg(GetLastError());
}
#else
// flock locks belong to the open file, not to the process, and are apart from the byte-range
// locks of the database engine: another holder in this process conflicts like another process.
bool zalozBlokade(qintptr h, BlokadaPliku::Rodzaj rodzaj)
{
    const int op = rodzaj == BlokadaPliku::Rodzaj::Wylaczna ? LOCK_EX : LOCK_SH;
    int rc;
    do {
        rc = ::flock(int(h), op | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void zdejmijBlokade(qintptr h)
{
    ::flock(int(h), LOCK_UN);
}

qintptr otworz(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

void zamknij(qintptr h)
{
    ::close(int(h));
}

bool tozsamosc(qintptr h, quint64 *id, quint64 *dev)
{
    struct stat st;
    if (::fstat(int(h), &st) != 0)
        return false;
    *id = quint64(st.st_ino);
    *dev = quint64(st.st_dev);
    return true;
}

bool zajety()
{
    return errno == EWOULDBLOCK || errno == EAGAIN;
}

QString bladSystemu()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

} // namespace

BlokadaPliku::~BlokadaPliku()
{
    zwolnij();
}

void BlokadaPliku::zwolnij()
{
    if (m_uchwyt < 0)
        return;
    zdejmijBlokade(m_uchwyt);
    zamknij(m_uchwyt);
    m_uchwyt = -1;
    m_sciezka.clear();
}

bool BlokadaPliku::tenSamPlik(const QString &path) const
{
    if (m_uchwyt < 0 || path != m_sciezka)
        return false;
    // The same name may stand for another file now: an import or a securing renamed a new
    // file into its place.
#ifdef Q_OS_WIN
    const qintptr h = otworz(path);
    if (h < 0)
        return false;
    quint64 a = 0, b = 0;
    const bool same = tozsamosc(m_uchwyt, &a) && tozsamosc(h, &b) && a == b;
    zamknij(h);
    return same;
#else
    // Looked up by name, never opened: closing a handle of the file would end the engine's
    // own locks on it (they belong to the process, not to a handle).
    quint64 a = 0, da = 0;
    struct stat st;
    return tozsamosc(m_uchwyt, &a, &da)
           && ::stat(QFile::encodeName(path).constData(), &st) == 0 && quint64(st.st_ino) == a
           && quint64(st.st_dev) == da;
#endif
}

BlokadaPliku::Wynik BlokadaPliku::zablokuj(const QString &path, Rodzaj rodzaj, QString *error)
{
    if (!tenSamPlik(path)) {
        zwolnij();
        const qintptr h = otworz(path);
        if (h < 0) {
            if (error)
                *error = bladSystemu();
            return Wynik::Blad;
        }
        m_uchwyt = h;
        m_sciezka = path;
        m_rodzaj = Rodzaj::Wspolna;
        if (!zalozBlokade(m_uchwyt, Rodzaj::Wspolna)) {
            const bool konflikt = zajety();
            if (error)
                *error = konflikt ? kZajety : bladSystemu();
            zamknij(m_uchwyt);
            m_uchwyt = -1;
            m_sciezka.clear();
            return konflikt ? Wynik::Zajety : Wynik::Blad;
        }
    }
    if (rodzaj == m_rodzaj)
        return Wynik::Zablokowano;

#ifdef Q_OS_WIN
    // A Windows lock changes kind only by being taken anew.
    zdejmijBlokade(m_uchwyt);
#endif
    if (zalozBlokade(m_uchwyt, rodzaj)) {
        m_rodzaj = rodzaj;
        return Wynik::Zablokowano;
    }
    const bool konflikt = zajety();
    if (error)
        *error = konflikt ? kZajety : bladSystemu();
    // A refused change may have dropped the lock held before it: the shared one is taken again.
    if (!zalozBlokade(m_uchwyt, Rodzaj::Wspolna)) {
        zamknij(m_uchwyt);
        m_uchwyt = -1;
        m_sciezka.clear();
    }
    m_rodzaj = Rodzaj::Wspolna;
    return konflikt ? Wynik::Zajety : Wynik::Blad;
}

BlokadaPliku &blokadaBazy()
{
    static BlokadaPliku blokada;
    return blokada;
}

bool zablokujBazeWspolnie(QString *error)
{
    // The exclusive holder is another program's export, import, securing or re-index: it ends
    // soon, and this program then works on the file it left.
    constexpr int kProby = 100;
    for (int i = 0;; ++i) {
        const BlokadaPliku::Wynik w =
            blokadaBazy().zablokuj(plikBazy(), BlokadaPliku::Rodzaj::Wspolna, error);
        // A file system without locks leaves the program to work as the engine lets it.
        if (w != BlokadaPliku::Wynik::Zajety)
            return true;
        if (i + 1 >= kProby)
            return false;
        QThread::msleep(100);
    }
}

bool zablokujBazeWylacznie(QString *error)
{
    return blokadaBazy().zablokuj(plikBazy(), BlokadaPliku::Rodzaj::Wylaczna, error)
           == BlokadaPliku::Wynik::Zablokowano;
}

} // namespace core
