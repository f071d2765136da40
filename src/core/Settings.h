#pragma once

#include <QString>
#include <QVariant>

// The settings store of the program (organisation and application "Kolvera"): the registry on
// Windows, an INI file on Linux. Every read and write of it goes through here, so that tests can
// point it at a folder of their own and so that the file stays readable by its owner only.
namespace core {

QVariant readSetting(const QString &section, const QString &key,
                     const QVariant &defaultValue = QVariant());
void writeSetting(const QString &section, const QString &key, const QVariant &value);
void removeSetting(const QString &section, const QString &key);
// Writes pending changes to the store and narrows the file's permissions to its owner.
void syncSettings();

} // namespace core
