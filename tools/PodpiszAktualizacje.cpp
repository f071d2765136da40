// The maker's side of the program update: makes the signing key pair and signs a build for the
// web server. See tools/README.md.
//
//   kolvera-podpis klucze <secret key file>
//       writes a new secret key (owner-only, never over an existing file) and prints the public
//       key, the value of the setting Internet/KluczAktualizacji.
//   kolvera-podpis podpisz <secret key file> <version> <program file> <output folder>
//       writes <output folder>/Kolvera.ver, a copy of the program file and the program file's
//       signature (<name>.sig) for the server's folder /media/.

#include "maintenance/Aktualizacja.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

#include <cstdio>

namespace
{

// Returns 1 so callers can return it directly as the exit code.
int blad(const QString &tekst)
{
    std::fprintf(stderr, "kolvera-podpis: %s\n", qPrintable(tekst));
    return 1;
}

bool zapisz(const QString &plik, const QByteArray &tresc, QFileDevice::Permissions prawa)
{
    QSaveFile f(plik);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(tresc) != tresc.size() || !f.commit())
        return false;
    return QFile::setPermissions(plik, prawa);
}

int klucze(const QString &plikKlucza)
{
    if (QFile::exists(plikKlucza))
        return blad(QStringLiteral("%1 exists; a key is never overwritten").arg(plikKlucza));
    QByteArray publiczny(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray tajny(crypto_sign_SECRETKEYBYTES, '\0');
    // Buffer sizes are libsodium's fixed key lengths.
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publiczny.data()),
                        reinterpret_cast<unsigned char *>(tajny.data()));
    // Base64 with a newline; podpisz trims the newline before decoding.
    const bool ok = zapisz(plikKlucza, tajny.toBase64() + '\n',
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Zeroed whether or not the write succeeded.
    sodium_memzero(tajny.data(), size_t(tajny.size()));
    if (!ok)
        return blad(QStringLiteral("cannot write %1").arg(plikKlucza));
    // The public key is printed only after the secret key is safely written.
    std::printf("%s\n", publiczny.toBase64().constData());
    return 0;
}

int podpisz(const QString &plikKlucza, const QString &wersja, const QString &plikProgramu,
            const QString &folder)
{
    // Surrounding whitespace is refused even where wersjaZTekstu accepts the text, because the
    // exact text is signed and written to Kolvera.ver.
    if (!maintenance::wersjaZTekstu(wersja) || wersja != wersja.trimmed())
        return blad(QStringLiteral("not a version: %1").arg(wersja));
    QFile k(plikKlucza);
    if (!k.open(QIODevice::ReadOnly))
        return blad(QStringLiteral("cannot read %1").arg(plikKlucza));
    QByteArray tajny = QByteArray::fromBase64(k.readAll().trimmed());
    // Malformed base64 or a key of the wrong length fails this size check.
    if (tajny.size() != crypto_sign_SECRETKEYBYTES)
        return blad(QStringLiteral("%1 holds no secret key").arg(plikKlucza));
    QFile p(plikProgramu);
    if (!p.open(QIODevice::ReadOnly))
        return blad(QStringLiteral("cannot read %1").arg(plikProgramu));
    const QByteArray program = p.readAll();
    if (!maintenance::jestProgramem(program))
        return blad(QStringLiteral("%1 is no program file").arg(plikProgramu));

    // The signed bytes are what trescPodpisana builds from the version text and the program, not
    // the program file's bytes alone.
    const QByteArray tresc = maintenance::trescPodpisana(wersja, program);
    QByteArray podpis(crypto_sign_BYTES, '\0');
    // A detached signature is always crypto_sign_BYTES long, so no length is asked back (nullptr).
    crypto_sign_detached(reinterpret_cast<unsigned char *>(podpis.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(tresc.constData()),
                         static_cast<unsigned long long>(tresc.size()),
                         reinterpret_cast<const unsigned char *>(tajny.constData()));
    // Zeroed as soon as the signature is made.
    sodium_memzero(tajny.data(), size_t(tajny.size()));

    const QDir cel(folder);
    const QString nazwa = QFileInfo(plikProgramu).fileName();
    // The program copy gets execute bits for all; the .sig and .ver files are rw-r--r--.
    const auto zwykly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther;
    const auto wykonywalny =
        zwykly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Written in order: program, signature, .ver. The first failure stops the rest and leaves the
    // files already written in place.
    if (!QDir().mkpath(folder) || !zapisz(cel.filePath(nazwa), program, wykonywalny) ||
        !zapisz(cel.filePath(nazwa + QStringLiteral(".sig")), podpis, zwykly) ||
        !zapisz(cel.filePath(QStringLiteral("Kolvera.ver")), wersja.toUtf8() + '\n', zwykly))
        return blad(QStringLiteral("cannot write into %1").arg(folder));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so a holds only the command and its operands.
    const QStringList a = app.arguments().mid(1);
    // libsodium must be initialised before any key or signing call.
    if (sodium_init() < 0)
        return blad(QStringLiteral("libsodium did not start"));
    // Only these exact argument counts select a command; anything else prints the usage and exits
    // with 1.
    if (a.size() == 2 && a.at(0) == QLatin1String("klucze"))
        return klucze(a.at(1));
    if (a.size() == 5 && a.at(0) == QLatin1String("podpisz"))
        return podpisz(a.at(1), a.at(2), a.at(3), a.at(4));
    return blad(QStringLiteral("usage: kolvera-podpis klucze <secret key file>\n"
                               "       kolvera-podpis podpisz <secret key file> <version> "
                               "<program file> <output folder>"));
}
