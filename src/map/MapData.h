#pragma once

#include "map/BaseMap.h"
#include "map/Gazetteer.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

// The map's data, read from one folder (the folder "Mapa" beside the program file): the base
// map, the gazetteer, and any GeoNames files (*.txt) an operator put there. Read once and
// shared: controls and the presence test of the program ask for the same folder.
namespace map
{

class MapData
{
public:
    static constexpr const char *kBaseMapFile = "europe.basemap";
    static constexpr const char *kGazetteerFile = "places.gazetteer";

    // The data of a folder; null with a message when the base map or the gazetteer cannot
    // be read. A GeoNames file that cannot be read only adds a warning.
    static QSharedPointer<const MapData> load(const QString &folder, QString *error);
    // "The map is present": its data files load.
    static bool isPresent(const QString &folder, QString *error = nullptr);

    const QString &folder() const { return m_folder; }
    const BaseMap &baseMap() const { return m_baseMap; }
    const Gazetteer &gazetteer() const { return m_gazetteer; }
    const QStringList &warnings() const { return m_warnings; }
    // Places by falling population, for the town names on the map.
    const std::vector<int> &placesByImportance() const;

private:
    QString m_folder;
    BaseMap m_baseMap;
    Gazetteer m_gazetteer;
    QStringList m_warnings;
    mutable std::vector<int> m_byImportance;
};

} // namespace map
