/*
 * Implements the map widget and its numbered toolbars on top of a Map. The constructor loads the
 * folder's data through MapData::load and wraps it in a Map even when loading failed, so ActiveMap
 * always returns an object whose isUsable tells whether data exist. Mouse, wheel, key and toolbar
 * input change the Map's viewport directly, then call viewMoved so that a fitted view is no longer
 * refitted on resize, then repaint. syncViewport runs before painting, hit tests and zooms so the
 * view has the widget's current size even before the first resize event. Without data, painting
 * shows the load reason and every operation fails with it as LastError.
 */
#include "map/MapControl.h"

#include "map/MapFile.h"
#include "map/MapRenderer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace map
{

namespace
{
// A press turns into a drag only after the pointer has moved more than this many pixels (Manhattan
// distance); smaller movement still ends as a click that picks.
constexpr int kDragThreshold = 4;
// Zoom steps per wheel notch: a notch of 120 angle units zooms by half a step.
constexpr double kWheelStep = 0.5;
// Pixels the view moves for one pan arrow button or arrow key.
constexpr int kPanStep = 120;

// Buttons take no focus, so clicking one leaves keyboard focus on the control, whose plus, minus
// and arrow keys are handled in event().
QToolButton *toolButton(QWidget *parent, const QString &objectName, const QString &text,
                        const QString &toolTip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(toolTip);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(28, 26);
    return b;
}
} // namespace

// ---- toolbars ----

MapToolbar::MapToolbar(QObject *parent, const QString &name, QWidget *widget, MapControl *control)
    : QObject(parent), m_name(name), m_widget(widget), m_control(control)
{
}

// The flag is stored even for a toolbar without a widget (the scale bar), whose state only the
// renderer reads through scaleBarShown; the visible bars are then restacked and the map repainted.
void MapToolbar::setVisible(bool visible)
{
    m_visible = visible;
    if (m_widget)
        m_widget->setVisible(visible);
    m_control->layoutToolbars();
    m_control->update();
}

// The collection is a child of the control, so Qt deletes it, and through it every MapToolbar,
// with the control.
MapToolbars::MapToolbars(MapControl *control) : QObject(control) {}

void MapToolbars::add(const QString &name, QWidget *widget, MapControl *control)
{
    // The order of add calls sets the 1-based numbers that Item and ShowToolbar accept.
    m_items.push_back(new MapToolbar(this, name, widget, control));
}

MapToolbar *MapToolbars::Item(int i) const
{
    // Numbers are 1-based: 1 is the first toolbar added, Count() the last; 0, negatives and
    // numbers above Count give nullptr.
    return i >= 1 && i <= Count() ? m_items[size_t(i - 1)] : nullptr;
}

// ---- control ----

MapControl::MapControl(const QString &dataFolder, QWidget *parent, const QStringList &shippedFolders)
    : QWidget(parent)
{
    // On failure load returns a null pointer and fills m_loadError; the Map is still made, with
    // null data, and keeps that reason as its LastError.
    const auto data = MapData::load(dataFolder, &m_loadError, shippedFolders);
    m_map = new Map(data, this);
    if (!data)
        m_map->setLastError(m_loadError);
    // The view gets the widget's size before showEurope, so the first fit uses the widget's
    // dimensions; later size changes reach it through syncViewport.
    m_map->viewport().setSize(size());
    m_map->showEurope();
    connect(m_map, &Map::contentChanged, this, qOverload<>(&QWidget::update));
    connect(m_map, &Map::viewChanged, this, qOverload<>(&QWidget::update));
    // A reinitialised map drops the selection; setSelection reports SelectionChange only if
    // something was selected.
    connect(m_map, &Map::initialised, this, [this] { setSelection(MapSelection()); });
    // Mouse tracking makes moves arrive with no button down, so MapMouse reports every pointer
    // move; StrongFocus lets the control receive the keys handled in event().
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(40, 40);
    buildToolbars();
}

MapControl::~MapControl() = default;

QString MapControl::LastError() const
{
    return m_map->LastError();
}

void MapControl::buildToolbars()
{
    m_toolbars = new MapToolbars(this);

    m_zoomBar = new QWidget(this);
    m_zoomBar->setObjectName(QStringLiteral("MapZoomBar"));
    auto *zoomLayout = new QVBoxLayout(m_zoomBar);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(2);
    // Both zoom buttons zoom one whole step around the widget's centre.
    auto *in = toolButton(m_zoomBar, QStringLiteral("MapZoomIn"), QStringLiteral("+"),
                          QStringLiteral("Przybliż"));
    auto *out = toolButton(m_zoomBar, QStringLiteral("MapZoomOut"), QStringLiteral("\u2212"),
                           QStringLiteral("Oddal"));
    zoomLayout->addWidget(in);
    zoomLayout->addWidget(out);
    connect(in, &QToolButton::clicked, this, [this] { zoomBy(1); });
    connect(out, &QToolButton::clicked, this, [this] { zoomBy(-1); });

    m_viewBar = new QWidget(this);
    m_viewBar->setObjectName(QStringLiteral("MapViewBar"));
    auto *viewLayout = new QVBoxLayout(m_viewBar);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    auto *europe = toolButton(m_viewBar, QStringLiteral("MapWholeEurope"), QStringLiteral("Europa"),
                              QStringLiteral("Cała Europa"));
    viewLayout->addWidget(europe);
    // Without data the Europe button does nothing; showEurope puts the view back into the Europe
    // fit, so showsEurope becomes true again.
    connect(europe, &QToolButton::clicked, this, [this] {
        if (isUsable())
            m_map->showEurope();
    });

    m_panBar = new QWidget(this);
    m_panBar->setObjectName(QStringLiteral("MapPanBar"));
    auto *panLayout = new QVBoxLayout(m_panBar);
    panLayout->setContentsMargins(0, 0, 0, 0);
    panLayout->setSpacing(2);
    // dx and dy move the map content, so the content moves opposite to the arrow: North gives (0,
    // 120), shifting the content 120 px down so the view shows what lay above.
    const struct {
        const char *name;
        QString text;
        QString tip;
        int dx, dy;
    } arrows[] = {
        {"MapPanNorth", QStringLiteral("\u2191"), QStringLiteral("Na północ"), 0, kPanStep},
        {"MapPanWest", QStringLiteral("\u2190"), QStringLiteral("Na zachód"), kPanStep, 0},
        {"MapPanEast", QStringLiteral("\u2192"), QStringLiteral("Na wschód"), -kPanStep, 0},
        {"MapPanSouth", QStringLiteral("\u2193"), QStringLiteral("Na południe"), 0, -kPanStep},
    };
    for (const auto &a : arrows) {
        auto *b = toolButton(m_panBar, QLatin1String(a.name), a.text, a.tip);
        panLayout->addWidget(b);
        // The offsets are captured by value, so each button keeps its own after the array goes out
        // of scope.
        const int dx = a.dx, dy = a.dy;
        connect(b, &QToolButton::clicked, this, [this, dx, dy] { panBy(dx, dy); });
    }

    // The order here fixes the numbers: 1 zoom, 2 Europe, 3 pan arrows, 4 scale bar. The scale bar
    // has no widget; only its visible flag counts.
    m_toolbars->add(QStringLiteral("Powiększenie"), m_zoomBar, this);
    m_toolbars->add(QStringLiteral("Widok"), m_viewBar, this);
    m_toolbars->add(QStringLiteral("Przesuwanie"), m_panBar, this);
    m_toolbars->add(QStringLiteral("Skala"), nullptr, this);
    // Every bar starts hidden, matching MapToolbar's default flag; adjustSize gives each its size
    // hint before layoutToolbars places it.
    for (QWidget *w : {m_zoomBar, m_viewBar, m_panBar}) {
        w->adjustSize();
        w->hide();
    }
}

void MapControl::layoutToolbars()
{
    // Visible bars are stacked down the left edge, 8 px in and 8 px apart; hidden ones take no
    // space. Example: a 56 px zoom bar at y 8 puts the next visible bar at y 72.
    int y = 8;
    for (QWidget *w : {m_zoomBar, m_viewBar, m_panBar}) {
        if (!w || w->isHidden())
            continue;
        w->adjustSize();
        w->move(8, y);
        y += w->height() + 8;
    }
}

// An unknown number, such as 5 with four toolbars, sets LastError and returns false; this call
// only shows a bar, never hides one.
bool MapControl::ShowToolbar(int i)
{
    MapToolbar *t = m_toolbars->Item(i);
    if (!t) {
        m_map->setLastError(QStringLiteral("Nie ma paska narzędzi %1.").arg(i));
        return false;
    }
    t->setVisible(true);
    return true;
}

bool MapControl::scaleBarShown() const
{
    // Reads the fourth toolbar added in buildToolbars, which is the scale bar.
    return m_toolbars->Item(4)->Visible();
}

bool MapControl::NewMap(int region)
{
    // Without data the load reason is repeated as LastError. Only region kEurope (2) is accepted;
    // the content is cleared before InitMap resets the view and the selection.
    if (!isUsable()) {
        m_map->setLastError(m_loadError);
        return false;
    }
    if (region != kEurope) {
        m_map->setLastError(
            QStringLiteral("Mapa obejmuje tylko Europę (region %1 jest nieznany).").arg(region));
        return false;
    }
    m_map->clearContent();
    m_map->InitMap();
    return true;
}

bool MapControl::SaveMap(const QString &path)
{
    QString error;
    // Save, load and export report the missing-data reason when there is no data, otherwise the
    // file function's message.
    if (!isUsable() || !saveMapFile(*m_map, path, &error)) {
        m_map->setLastError(isUsable() ? error : m_loadError);
        return false;
    }
    return true;
}

bool MapControl::LoadMap(const QString &path)
{
    QString error;
    if (!isUsable() || !loadMapFile(*m_map, path, &error)) {
        m_map->setLastError(isUsable() ? error : m_loadError);
        return false;
    }
    // A selection made before the load is dropped and, if it was not empty, reported as changed.
    setSelection(MapSelection());
    return true;
}

bool MapControl::ExportGPX(const QString &path)
{
    QString error;
    if (!isUsable() || !exportGpxFile(*m_map, path, &error)) {
        m_map->setLastError(isUsable() ? error : m_loadError);
        return false;
    }
    return true;
}

// Declared const because painting and hit testing are const, but it changes the Map's viewport
// through the pointer. Nothing happens while the size already matches; a view that was fitted and
// not moved since is refitted to the new size.
void MapControl::syncViewport() const
{
    MapViewport &view = m_map->viewport();
    if (view.size() == size())
        return;
    view.setSize(size());
    if (m_map->keepsFit())
        m_map->refit();
}

MapSelection MapControl::objectAt(const QPoint &pos) const
{
    if (!isUsable())
        return {};
    syncViewport();
    // pos is in widget pixels and is tested against the freshly sized viewport.
    return MapRenderer::hitTest(m_map->viewport(), *m_map, QPointF(pos));
}

void MapControl::pickAt(const QPoint &pos)
{
    if (!isUsable())
        return;
    setSelection(objectAt(pos));
}

void MapControl::setSelection(const MapSelection &selection)
{
    // The control always repaints, but SelectionChange is emitted only when the old or the new
    // selection is not empty, so clearing an empty selection reports nothing.
    const MapSelection old = m_selection;
    m_selection = selection;
    update();
    if (selection.kind() != MapSelection::Kind::None || old.kind() != MapSelection::Kind::None)
        emit SelectionChange(m_selection, old);
}

QImage MapControl::renderImage() const
{
    // expandedTo keeps the image valid while the widget still has zero size; without data the
    // image stays plain white.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    syncViewport();
    if (isUsable()) {
        MapRenderer::Options options;
        options.scaleBar = scaleBarShown();
        options.selection = m_selection;
        MapRenderer::render(p, m_map->viewport(), *m_map->data(), *m_map, options);
    }
    return image;
}

void MapControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Without data a grey panel shows the load reason. The toolbars are child widgets, which Qt
    // draws over the map.
    if (!isUsable()) {
        p.fillRect(rect(), QColor(225, 225, 225));
        p.setPen(QColor(120, 0, 0));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Mapa jest niedostępna.\n%1").arg(m_loadError));
        return;
    }
    syncViewport();
    MapRenderer::Options options;
    options.scaleBar = scaleBarShown();
    options.selection = m_selection;
    MapRenderer::render(p, m_map->viewport(), *m_map->data(), *m_map, options);
}

void MapControl::resizeEvent(QResizeEvent *event)
{
    // After a resize the view follows the new size and the visible bars are restacked.
    QWidget::resizeEvent(event);
    syncViewport();
    layoutToolbars();
}

int MapControl::buttonsOf(Qt::MouseButtons buttons)
{
    // Qt's flags become MapMouse's bit values, e.g. left plus right gives 3; other buttons are
    // dropped.
    int b = NoButton;
    if (buttons & Qt::LeftButton)
        b |= LeftButton;
    if (buttons & Qt::RightButton)
        b |= RightButton;
    if (buttons & Qt::MiddleButton)
        b |= MiddleButton;
    return b;
}

int MapControl::shiftOf(Qt::KeyboardModifiers modifiers)
{
    // Shift plus Ctrl gives 3; other modifiers are dropped.
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ShiftKey;
    if (modifiers & Qt::ControlModifier)
        s |= CtrlKey;
    if (modifiers & Qt::AltModifier)
        s |= AltKey;
    return s;
}

void MapControl::mousePressEvent(QMouseEvent *event)
{
    syncViewport();
    const QPoint pos = event->position().toPoint();
    // The button that caused the press is added to the held buttons, so it is always among the
    // reported bits.
    emit MapMouse(buttonsOf(event->buttons() | event->button()), shiftOf(event->modifiers()),
                  pos.x(), pos.y());
    // Only the left button can start a drag; m_pressPos measures the threshold, m_lastPos the step
    // between moves.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dragging = false;
        m_pressPos = m_lastPos = pos;
    }
}

void MapControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Moves are reported whether or not a button is down, before any panning.
    emit MapMouse(buttonsOf(event->buttons()), shiftOf(event->modifiers()), pos.x(), pos.y());
    if (!m_pressed || !isUsable())
        return;
    // Example: 3 px right and 2 px down gives 5 > 4, so the drag starts. The pan is taken from
    // m_lastPos, which is still the press point, so the movement made below the threshold is not
    // lost and the map keeps up with the pointer.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() > kDragThreshold) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging) {
        m_map->viewport().panBy(QPointF(pos - m_lastPos));
        m_map->viewMoved();
        m_lastPos = pos;
        update();
    }
}

void MapControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only the released button is reported, since buttons() no longer holds it.
    emit MapMouse(buttonsOf(event->button()), shiftOf(event->modifiers()), pos.x(), pos.y());
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A drag ends without picking; only a press and release that stayed within the threshold
    // selects.
    if (m_dragging) {
        m_dragging = false;
        unsetCursor();
        return;
    }
    pickAt(pos);
}

void MapControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Zooms in one step around the pointer; the two clicks of the double-click have already gone
    // through press and release.
    if (event->button() == Qt::LeftButton && isUsable()) {
        m_map->viewport().zoomAt(1, event->position());
        m_map->viewMoved();
        update();
    }
}

void MapControl::wheelEvent(QWheelEvent *event)
{
    if (!isUsable())
        return;
    syncViewport();
    // Example: an angleDelta of −240 gives −1, one step out. A purely horizontal wheel gives 0 and
    // does not zoom.
    const double steps = event->angleDelta().y() / 120.0 * kWheelStep;
    if (steps != 0) {
        m_map->viewport().zoomAt(steps, event->position());
        m_map->viewMoved();
        update();
    }
    // The event is accepted even when nothing zoomed, so the wheel never goes on to a parent
    // widget.
    event->accept();
}

void MapControl::zoomBy(double steps)
{
    if (!isUsable())
        return;
    syncViewport();
    m_map->viewport().zoomAt(steps, QPointF(width() / 2.0, height() / 2.0));
    m_map->viewMoved();
    update();
}

void MapControl::panBy(int dx, int dy)
{
    if (!isUsable())
        return;
    m_map->viewport().panBy(QPointF(dx, dy));
    m_map->viewMoved();
    update();
}

void MapControl::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the panel mime type are accepted; others are refused, so they are never
    // dropped here.
    if (event->mimeData()->hasFormat(QLatin1String(kPanelMimeType)))
        event->acceptProposedAction();
}

void MapControl::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kPanelMimeType)))
        event->acceptProposedAction();
}

void MapControl::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kPanelMimeType)))
        return;
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    // A drag of this program names its panel; the panel is the drag's source, or, when the
    // drop does not say (a drag handed on by the window system), the panel of that name in
    // this window.
    QObject *source = event->source();
    // The mime data hold the panel's object name as UTF-8; if no widget in the window has that
    // name, source stays null and DragDrop is still emitted with null.
    if (!source)
        source = window()->findChild<QWidget *>(
            QString::fromUtf8(event->mimeData()->data(QLatin1String(kPanelMimeType))));
    // x and y are in widget pixels.
    emit DragDrop(source, pos.x(), pos.y());
}

bool MapControl::event(QEvent *event)
{
    // A pushpin's tip is its name, or its location's name when it has none, plus its note on a new
    // line; a waypoint's is its list position and name, e.g. "3. Gdańsk". An empty text hides any
    // tip, and returning true keeps QWidget from showing its own toolTip().
    if (event->type() == QEvent::ToolTip && isUsable()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const MapSelection s = objectAt(help->pos());
        QString text;
        if (s.kind() == MapSelection::Kind::Pushpin) {
            const MapPushpin *p = s.pushpin();
            text = !p->Name().isEmpty() ? p->Name() : p->Location().Name();
            if (!p->Note().isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + p->Note();
        } else if (s.kind() == MapSelection::Kind::Waypoint) {
            const MapWaypoint *w = s.waypoint();
            text = QStringLiteral("%1. %2")
                       .arg(w->ListPosition())
                       .arg(!w->Name().isEmpty() ? w->Name() : w->Location().Name());
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    // Plus and minus zoom around the centre and the arrows pan like the arrow buttons; returning
    // true means keyPressEvent never sees these keys. Any other key, and every key without data,
    // goes to QWidget.
    if (event->type() == QEvent::KeyPress && isUsable()) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Plus:
            zoomBy(1);
            return true;
        case Qt::Key_Minus:
            zoomBy(-1);
            return true;
        case Qt::Key_Left:
            panBy(kPanStep, 0);
            return true;
        case Qt::Key_Right:
            panBy(-kPanStep, 0);
            return true;
        case Qt::Key_Up:
            panBy(0, kPanStep);
            return true;
        case Qt::Key_Down:
            panBy(0, -kPanStep);
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

} // namespace map
