#pragma once

#include "map/BaseMap.h"
#include "map/Gazetteer.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

// The map's data: the shipped base map and gazetteer, and any GeoNames files (*.txt) an operator
// put into the map folder (the folder "Mapa" in the program folder). The shipped files are read
// from the map folder when it holds them, else from the first of the shipped-data folders that
// does (the folder "Mapa" beside the program file, when the program folder is another one).
// Read once and shared: controls and the presence test of the program ask for the same folder.
namespace map
{

class MapData
{
public:
    static constexpr const char *kBaseMapFile = "europe.basemap";
    static constexpr const char *kGazetteerFile = "places.gazetteer";

    // The data of a map folder; null with a message when the base map or the gazetteer cannot
    // be found or read (the message names the folders looked in). A GeoNames file that cannot
    // be read only adds a warning.
    static QSharedPointer<const MapData> load(const QString &folder, QString *error,
                                              const QStringList &shippedFolders = {});
    // The program's map folder ("Mapa" in the program folder), and the other folders its
    // shipped files may stand in ("Mapa" beside the program file).
    static QString programFolder();
    static QStringList programShippedFolders();

    // "The map is present": its data files load.
    static bool isPresent(const QString &folder, QString *error = nullptr,
                          const QStringList &shippedFolders = {});

    // The operator's map folder (extracts, GeoNames files).
    const QString &folder() const { return m_folder; }
    // Where the base map and the gazetteer were read from.
    const QString &shippedFolder() const { return m_shippedFolder; }
    const BaseMap &baseMap() const { return m_baseMap; }
    const Gazetteer &gazetteer() const { return m_gazetteer; }
    const QStringList &warnings() const { return m_warnings; }
    // Places by falling population, for the town names on the map.
    const std::vector<int> &placesByImportance() const;

private:
    QString m_folder;
    QString m_shippedFolder;
    BaseMap m_baseMap;
    Gazetteer m_gazetteer;
    QStringList m_warnings;
    mutable std::vector<int> m_byImportance;
};

} // namespace map
