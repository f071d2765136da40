#include "core/Settings.h"

#include <QFile>
#include <QSettings>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace core {

namespace {
// A fresh object each time: QSettings shares its file cache between objects, and a test that
// points the store at a new folder must not see an object bound to the old one.
std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(QStringLiteral("Kolvera"), QStringLiteral("Kolvera"));
}

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
// While it lives, new files are made readable by their owner only: the store is created
// owner-only, never world-readable first and narrowed afterwards. (Nothing on Windows, where the
// store is the registry.)
class OwnerOnlyFiles {
public:
#ifdef Q_OS_UNIX
    OwnerOnlyFiles() : m_old(::umask(S_IRWXG | S_IRWXO)) {}
    ~OwnerOnlyFiles() { ::umask(m_old); }

private:
    mode_t m_old;
#endif
};

void finish(QSettings &s)
{
    {
        const OwnerOnlyFiles guard;
        s.sync();
    }
    // The store may hold the server password: owner-only, like a key file. (On Windows the
    // registry has no file and this does nothing.)
    if (QFile::exists(s.fileName()))
        QFile::setPermissions(s.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

QVariant readSetting(const QString &section, const QString &key, const QVariant &defaultValue)
{
    return store()->value(fullKey(section, key), defaultValue);
}

void writeSetting(const QString &section, const QString &key, const QVariant &value)
{
    auto s = store();
    s->setValue(fullKey(section, key), value);
    finish(*s);
}

void removeSetting(const QString &section, const QString &key)
{
    auto s = store();
    s->remove(fullKey(section, key));
    finish(*s);
}

void syncSettings()
{
    auto s = store();
    finish(*s);
}

} // namespace core
