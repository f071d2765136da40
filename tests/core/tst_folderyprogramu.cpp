#include "TestEnvironment.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace core;

// Where the program keeps its own files and where it finds its shipped data, from the folder of
// the program file: a build or a copied folder as always, an installation (program in bin/, data
// in share/kolvera/) or a folder it may not write in the user's data folder, KOLVERA_KATALOG
// above all.
class FolderyProgramuTest : public QObject
{
    Q_OBJECT

public:
    enum class Uklad {
        WlasnyFolder,
        TylkoDoOdczytu,
        NikomuDoZapisu,
        ZapisOdmowiony,
        Zainstalowany
    };
    Q_ENUM(Uklad)

private:
    std::unique_ptr<TestEnvironment> env;
    int usunietyFolder = -1;

    // The program file's folder of the layout, made in the test's folder.
    QString folderPliku(Uklad uklad, QString *dane)
    {
        switch (uklad) {
        case Uklad::WlasnyFolder: {
            const QString f = env->path("kopia");
            QDir().mkpath(f + "/Mapa");
            *dane = f;
            return f;
        }
        case Uklad::TylkoDoOdczytu: {
            const QString f = env->path("tylko-odczyt");
            QDir().mkpath(f);
            QFile::setPermissions(f, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            *dane = f;
            return f;
        }
        case Uklad::NikomuDoZapisu:
            // Not even root makes a file here. The process's own folder, not /proc itself,
            // whose entries come and go with the other processes of a parallel test run.
            *dane = QStringLiteral("/proc/self");
            return QStringLiteral("/proc/self");
        case Uklad::ZapisOdmowiony: {
#ifdef Q_OS_LINUX
            // What a read-only mount is to the program: a folder whose bits allow writing where
            // no one makes a file, not even root. A folder removed while the test holds it open
            // keeps its bits, and nothing can be made in it any more; its path is the open
            // handle's.
            const QString f = env->path("usuniety");
            QDir().mkpath(f);
            usunietyFolder = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_DIRECTORY);
            if (usunietyFolder < 0 || !QDir().rmdir(f))
                return {};
            *dane = QStringLiteral("/proc/self/fd/%1").arg(usunietyFolder);
            return *dane;
#else
            return {};
#endif
        }
        case Uklad::Zainstalowany: {
            // Writable, as a prefix in the user's home is: still an installation.
            const QString prefix = env->path("prefix");
            QDir().mkpath(prefix + "/bin");
            QDir().mkpath(prefix + "/share/kolvera/Mapa");
            *dane = prefix + "/share/kolvera";
            return prefix + "/bin";
        }
        }
        return {};
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        qunsetenv("KOLVERA_KATALOG");
    }
    void cleanup()
    {
        QFile::setPermissions(env->path("tylko-odczyt"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.reset();
#ifdef Q_OS_UNIX
        if (usunietyFolder >= 0)
            ::close(usunietyFolder);
        usunietyFolder = -1;
#endif
    }

    void theFoldersOfEachLayout_data()
    {
        QTest::addColumn<Uklad>("uklad");
        QTest::addColumn<bool>("zmienna");
        QTest::addColumn<bool>("wFolderzeUzytkownika");

        QTest::newRow("own writable folder") << Uklad::WlasnyFolder << false << false;
#ifdef Q_OS_UNIX
        // Root writes into any folder whatever its bits: there the folder is its own.
        if (::geteuid() != 0)
            QTest::newRow("read-only folder") << Uklad::TylkoDoOdczytu << false << true;
        QTest::newRow("folder no one may write") << Uklad::NikomuDoZapisu << false << true;
#endif
#ifdef Q_OS_LINUX
        QTest::newRow("folder refusing writes, its bits allowing them")
            << Uklad::ZapisOdmowiony << false << true;
#endif
        QTest::newRow("installed") << Uklad::Zainstalowany << false << true;
        QTest::newRow("own folder, KOLVERA_KATALOG") << Uklad::WlasnyFolder << true << false;
#ifdef Q_OS_UNIX
        QTest::newRow("folder no one may write, KOLVERA_KATALOG")
            << Uklad::NikomuDoZapisu << true << false;
#endif
        QTest::newRow("installed, KOLVERA_KATALOG") << Uklad::Zainstalowany << true << false;
    }
    void theFoldersOfEachLayout()
    {
        QFETCH(Uklad, uklad);
        QFETCH(bool, zmienna);
        QFETCH(bool, wFolderzeUzytkownika);

        QString dane;
        const QString plik = folderPliku(uklad, &dane);
        QVERIFY(!plik.isEmpty());
        if (uklad == Uklad::ZapisOdmowiony)
            QVERIFY(QFileInfo(plik).permissions().testFlag(QFile::WriteUser));
        const QString wskazany = env->path("wskazany/Kolvera");
        if (zmienna)
            qputenv("KOLVERA_KATALOG", wskazany.toLocal8Bit());
        const QStringList przed = QDir(plik).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const FolderyProgramu f = folderyProgramu(plik);
        // The shipped data: where the layout puts them, whoever keeps the files.
        QCOMPARE(f.dane, QDir::cleanPath(dane));
        if (zmienna)
            QCOMPARE(f.program, wskazany);
        else if (wFolderzeUzytkownika)
            QCOMPARE(f.program, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        else
            QCOMPARE(f.program, QDir::cleanPath(plik));
        QVERIFY(!f.program.isEmpty());
        // The decision leaves nothing behind in the program file's folder.
        QCOMPARE(QDir(plik).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), przed);
    }
};

QTEST_MAIN(FolderyProgramuTest)
#include "tst_folderyprogramu.moc"
