#pragma once

#include "map/Map.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

// The map control: a widget that shows its active map (Europe in Web Mercator: land, borders,
// towns, pushpins, the route and drawings), pans when dragged, zooms by the wheel and by its
// toolbar buttons, and reports picks, mouse positions and dropped panels. Its data come from
// the map folder (the folder "Mapa" beside the program file); without them the control shows
// the reason and every map operation fails.
namespace map
{

class MapControl;

// One of the control's toolbars.
class MapToolbar : public QObject
{
    Q_OBJECT
public:
    QString Name() const { return m_name; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

private:
    friend class MapToolbars;
    MapToolbar(QObject *parent, const QString &name, QWidget *widget, MapControl *control);
    QString m_name;
    QWidget *m_widget;
    MapControl *m_control;
    bool m_visible = false;
};

// The toolbars: 1 zoom buttons, 2 the whole of Europe, 3 pan arrows, 4 the scale bar.
class MapToolbars : public QObject
{
    Q_OBJECT
public:
    int Count() const { return int(m_items.size()); }
    MapToolbar *Item(int i) const;

private:
    friend class MapControl;
    explicit MapToolbars(MapControl *control);
    void add(const QString &name, QWidget *widget, MapControl *control);
    std::vector<MapToolbar *> m_items;
};

class MapControl : public QWidget
{
    Q_OBJECT
public:
    // Mouse buttons and keys as the MapMouse event reports them.
    enum Button { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum Shift { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
    static constexpr int kEurope = 2;
    // The mime type a panel dragged over the map carries.
    static constexpr const char *kPanelMimeType = "application/x-kolvera-panel";

    // The map of a map folder; its shipped files may stand in one of shippedFolders instead.
    explicit MapControl(const QString &dataFolder, QWidget *parent = nullptr,
                        const QStringList &shippedFolders = {});
    ~MapControl() override;

    bool isUsable() const { return m_map->isUsable(); }
    QString LastError() const;

    Map *ActiveMap() const { return m_map; }
    MapToolbars *Toolbars() const { return m_toolbars; }
    bool ShowToolbar(int i);
    // A new, empty map of a region; only Europe (2) is known.
    bool NewMap(int region);
    // The control has no side pane; the state is kept for whoever sets it.
    int PaneState() const { return m_paneState; }
    void setPaneState(int state) { m_paneState = state; }

    bool SaveMap(const QString &path);
    // Opens a map file written by SaveMap in this control.
    bool LoadMap(const QString &path);
    bool ExportGPX(const QString &path);

    MapSelection Selection() const { return m_selection; }
    // What a pick at a point of the control would select.
    MapSelection objectAt(const QPoint &pos) const;
    // Picks at a point as a click does: selects and reports SelectionChange.
    void pickAt(const QPoint &pos);

    // The map as the control shows it now.
    QImage renderImage() const;

signals:
    void SelectionChange(const map::MapSelection &newSelection,
                         const map::MapSelection &oldSelection);
    void MapMouse(int button, int shift, int x, int y);
    void DragDrop(QObject *source, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class MapToolbar;
    // The view follows the widget's size (also before the widget is first shown).
    void syncViewport() const;
    void buildToolbars();
    void layoutToolbars();
    void zoomBy(double steps);
    void panBy(int dx, int dy);
    void setSelection(const MapSelection &selection);
    bool scaleBarShown() const;
    static int buttonsOf(Qt::MouseButtons buttons);
    static int shiftOf(Qt::KeyboardModifiers modifiers);

    Map *m_map;
    QString m_loadError;
    MapToolbars *m_toolbars = nullptr;
    QWidget *m_zoomBar = nullptr;
    QWidget *m_viewBar = nullptr;
    QWidget *m_panBar = nullptr;
    int m_paneState = 0;
    MapSelection m_selection;
    QPoint m_pressPos;
    QPoint m_lastPos;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace map
