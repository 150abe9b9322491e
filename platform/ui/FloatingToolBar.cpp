#include "platform/ui/FloatingToolBar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace {

// The frame's border, which is also where the mouse grabs its edges.
constexpr int kBorder = 4;

} // namespace

FloatingToolBar::FloatingToolBar(QToolBar* bar) :
    QWidget(bar->parentWidget(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
    m_bar(bar),
    m_outline(new QRubberBand(QRubberBand::Rectangle, bar->parentWidget())),
    m_closeBox(new QToolButton(this))
{
    setWindowTitle(bar->windowTitle());
    // A palette of the main window: shown, it leaves the main window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QCoreApplication::translate("CToolBar", "Toolbar"));
    setMouseTracking(true);
    // The name Qt gives its own rubber bands keeps the outline out of what assistive technology reads.
    m_outline->setObjectName(QStringLiteral("qt_rubberband"));
    setContentsMargins(kBorder, kBorder + CaptionHeight(), kBorder, kBorder);
    int widest = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) {
            m_buttons.push_back(nullptr);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(bar->iconSize());
        button->setToolButtonStyle(bar->toolButtonStyle());
        widest = std::max(widest, button->sizeHint().width());
        m_buttons.push_back(button);
    }
    setMinimumWidth(kBorder + widest + kBorder);

    m_closeBox->setAccessibleName(QCoreApplication::translate("FloatingToolBar", "Close"));
    m_closeBox->setAutoRaise(true);
    m_closeBox->setFocusPolicy(Qt::NoFocus);
    connect(m_closeBox, &QToolButton::clicked, this, &QWidget::hide);

    // The docked bar is dragged by this frame, not by Qt, which grabs the mouse for it and leaves
    // the bar afloat where it can dock.
    bar->installEventFilter(this);
}

QMainWindow* FloatingToolBar::MainWindow() const
{
    return qobject_cast<QMainWindow*>(parentWidget());
}

int FloatingToolBar::CaptionHeight() const
{
    return fontMetrics().height() + 2;
}

QRect FloatingToolBar::CaptionRect() const
{
    return QRect(kBorder, kBorder, width() - 2 * kBorder, CaptionHeight());
}

void FloatingToolBar::Float(const QPoint& topLeft)
{
    if (const Qt::ToolBarArea area = MainWindow()->toolBarArea(m_bar); area != Qt::NoToolBarArea)
        m_lastArea = area;
    m_bar->hide();
    m_floating = true;
    if (!testAttribute(Qt::WA_Resized))
        resize(sizeHint());
    move(topLeft);
    show();
    // Where the window system activates every window shown, the main window is asked back.
    MainWindow()->activateWindow();
    // Weston resizes a window by its left edge from the width of its last frame but one, and takes
    // a window that has shown one frame only as zero wide, moving it by its whole width: a second
    // frame follows the first.
    if (WindowSystemPlacesWindows())
        QTimer::singleShot(100, this, qOverload<>(&QWidget::update));
}

void FloatingToolBar::Dock(Qt::ToolBarArea area)
{
    m_floating = false;
    hide();
    MainWindow()->addToolBar(area, m_bar);
    m_bar->show();
}

// One row of all the buttons.
QSize FloatingToolBar::sizeHint() const
{
    const int separator = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this);
    int row = 0;
    int height = 0;
    for (const QToolButton* button : m_buttons) {
        row += button ? button->sizeHint().width() : separator;
        height = std::max(height, button ? button->sizeHint().height() : 0);
    }
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + row + margins.right(), margins.top() + height + margins.bottom());
}

int FloatingToolBar::Flow(int width, bool place)
{
    const QMargins margins = contentsMargins();
    const int separator = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this);
    const int right = width - margins.right();
    int x = margins.left();
    int y = margins.top();
    int rowHeight = 0;
    bool gap = false;
    if (place)
        m_separators.clear();
    for (QToolButton* button : m_buttons) {
        if (!button) {
            gap = x > margins.left();
            continue;
        }
        const QSize size = button->sizeHint();
        int left = gap ? x + separator : x;
        // A separator where a row breaks is left out: the break itself divides the groups.
        if (left + size.width() > right && x > margins.left()) {
            x = margins.left();
            y += rowHeight;
            rowHeight = 0;
            left = x;
        } else if (gap && place) {
            m_separators.emplace_back(x, y, separator, size.height());
        }
        if (place)
            button->setGeometry(QRect(QPoint(left, y), size));
        x = left + size.width();
        rowHeight = std::max(rowHeight, size.height());
        gap = false;
    }
    return y + rowHeight + margins.bottom();
}

// The frame's height follows from its width: as many rows as the buttons need.
void FloatingToolBar::resizeEvent(QResizeEvent*)
{
    const int height = Flow(width(), true);
    const int box = CaptionHeight();
    m_closeBox->setGeometry(width() - kBorder - box, kBorder, box, box);
    UpdateCloseGlyph();
    if (height != this->height())
        resize(width(), height);
}

// The close box's cross in the caption's text colour, drawn at the screen's pixel density.
void FloatingToolBar::UpdateCloseGlyph()
{
    const qreal ratio = devicePixelRatioF();
    const int box = CaptionHeight();
    QPixmap glyph(QSize(box, box) * ratio);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1.5, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = box * 0.3;
    painter.drawLine(QPointF(inset, inset), QPointF(box - inset, box - inset));
    painter.drawLine(QPointF(box - inset, inset), QPointF(inset, box - inset));
    m_closeBox->setIconSize(QSize(box, box));
    m_closeBox->setIcon(QIcon(glyph));
}

void FloatingToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false, &palette().brush(QPalette::Window));
    const QRect caption = CaptionRect();
    painter.fillRect(caption, palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    const QRect text = caption.adjusted(2, 0, -m_closeBox->width() - 2, 0);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(windowTitle(), Qt::ElideRight, text.width()));
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    for (const QRect& separator : m_separators) {
        option.rect = separator;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }
}

FloatingToolBar::Drag FloatingToolBar::DragAt(const QPoint& pos) const
{
    if (pos.x() < kBorder)
        return Drag::LeftEdge;
    if (pos.x() >= width() - kBorder)
        return Drag::RightEdge;
    return CaptionRect().contains(pos) ? Drag::Move : Drag::None;
}

void FloatingToolBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_drag = DragAt(event->position().toPoint());
    m_dragStart = event->globalPosition().toPoint();
    m_startGeometry = geometry();
    if (m_drag != Drag::None && StartSystemDrag(m_drag))
        m_drag = Drag::None;
}

// Under Wayland a program neither places its windows nor learns where they are: the compositor
// moves and resizes them, and it grabs the mouse for that itself.
bool FloatingToolBar::WindowSystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

bool FloatingToolBar::StartSystemDrag(Drag drag)
{
    QWindow* window = windowHandle();
    if (!window || !WindowSystemPlacesWindows())
        return false;
    switch (drag) {
    case Drag::Move: return window->startSystemMove();
    case Drag::LeftEdge: return window->startSystemResize(Qt::LeftEdge);
    case Drag::RightEdge: return window->startSystemResize(Qt::RightEdge);
    case Drag::None: break;
    }
    return false;
}

void FloatingToolBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        const Drag hover = DragAt(pos);
        if (hover == Drag::LeftEdge || hover == Drag::RightEdge)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    const int dx = event->globalPosition().toPoint().x() - m_dragStart.x();
    const QRect start = m_startGeometry;
    switch (m_drag) {
    case Drag::Move:
        move(start.topLeft() + event->globalPosition().toPoint() - m_dragStart);
        ShowOutline(
            DockAreaAt(event->globalPosition().toPoint()) ? OutlineAt(event->globalPosition().toPoint(), {}) : QRect());
        break;
    case Drag::RightEdge: resize(std::max(minimumWidth(), start.width() + dx), height()); break;
    case Drag::LeftEdge: {
        const int width = std::max(minimumWidth(), start.width() - dx);
        setGeometry(start.right() + 1 - width, start.top(), width, height());
        break;
    }
    case Drag::None: break;
    }
}

void FloatingToolBar::mouseReleaseEvent(QMouseEvent* event)
{
    const Drag drag = std::exchange(m_drag, Drag::None);
    ShowOutline(QRect());
    const bool moved = event->globalPosition().toPoint() != m_dragStart;
    if (event->button() != Qt::LeftButton || drag != Drag::Move || !moved)
        return;
    if (const auto area = DockAreaAt(event->globalPosition().toPoint()))
        Dock(*area);
}

void FloatingToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && CaptionRect().contains(event->position().toPoint()))
        Dock(m_lastArea);
}

// The edges are the sides of the space between the menu bar and the status bar, one bar deep.
std::optional<Qt::ToolBarArea> FloatingToolBar::DockAreaAt(const QPoint& globalPos) const
{
    const QMainWindow* window = MainWindow();
    const QWidget* middle = window->centralWidget();
    const QRect inner = middle ? middle->geometry() : window->rect();
    const QPoint pos = window->mapFromGlobal(globalPos);
    const int depth = sizeHint().height() - contentsMargins().top() - contentsMargins().bottom();
    if (!inner.adjusted(-depth, -depth, depth, depth).contains(pos) || !window->rect().contains(pos))
        return std::nullopt;
    const std::pair<int, Qt::ToolBarArea> sides[] = {
        { pos.y() - inner.top(), Qt::TopToolBarArea },
        { inner.bottom() - pos.y(), Qt::BottomToolBarArea },
        { pos.x() - inner.left(), Qt::LeftToolBarArea },
        { inner.right() - pos.x(), Qt::RightToolBarArea },
    };
    const auto& [distance, area] = *std::ranges::min_element(sides, {}, [](const auto& side) { return side.first; });
    if (distance >= depth || !m_bar->isAreaAllowed(area))
        return std::nullopt;
    return area;
}

// The outline of the bar docked on the edge under globalPos; where no edge is, the outline of
// this frame with its top-left corner at topLeft, unless the window system decides where the frame
// goes.
QRect FloatingToolBar::OutlineAt(const QPoint& globalPos, const QPoint& topLeft) const
{
    const QMainWindow* window = MainWindow();
    const QWidget* middle = window->centralWidget();
    const QRect inner = middle ? middle->geometry() : window->rect();
    const int depth = m_bar->orientation() == Qt::Horizontal ? m_bar->height() : m_bar->width();
    QRect docked;
    switch (DockAreaAt(globalPos).value_or(Qt::NoToolBarArea)) {
    case Qt::TopToolBarArea: docked = QRect(inner.left(), inner.top(), inner.width(), depth); break;
    case Qt::BottomToolBarArea: docked = QRect(inner.left(), inner.bottom() + 1 - depth, inner.width(), depth); break;
    case Qt::LeftToolBarArea: docked = QRect(inner.left(), inner.top(), depth, inner.height()); break;
    case Qt::RightToolBarArea: docked = QRect(inner.right() + 1 - depth, inner.top(), depth, inner.height()); break;
    default:
        if (WindowSystemPlacesWindows())
            return QRect();
        return QRect(topLeft, testAttribute(Qt::WA_Resized) ? size() : sizeHint());
    }
    return QRect(window->mapToGlobal(docked.topLeft()), docked.size());
}

// The outline is drawn in the main window, the one window whose place the program knows everywhere.
void FloatingToolBar::ShowOutline(const QRect& globalRect)
{
    if (globalRect.isEmpty()) {
        m_outline->hide();
        return;
    }
    m_outline->setGeometry(QRect(MainWindow()->mapFromGlobal(globalRect.topLeft()), globalRect.size()));
    m_outline->raise();
    m_outline->show();
}

// Pressing the bar between its buttons and moving the mouse drags it: let go on an edge, it docks
// there; anywhere else, it floats with the point it was taken by under the mouse.
bool FloatingToolBar::DragDockedBar(QMouseEvent* event)
{
    const QPoint globalPos = event->globalPosition().toPoint();
    const QPoint topLeft = globalPos - QPoint(kBorder + CaptionHeight(), kBorder + CaptionHeight() / 2);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_barPressed = event->button() == Qt::LeftButton;
        m_barDragged = false;
        m_dragStart = globalPos;
        return true;
    case QEvent::MouseMove:
        if (!m_barPressed)
            return false;
        m_barDragged = m_barDragged || (globalPos - m_dragStart).manhattanLength() >= QApplication::startDragDistance();
        if (m_barDragged)
            ShowOutline(OutlineAt(globalPos, topLeft));
        return true;
    case QEvent::MouseButtonRelease:
        if (!std::exchange(m_barPressed, false) || event->button() != Qt::LeftButton)
            return true;
        ShowOutline(QRect());
        if (!m_barDragged)
            return true;
        if (const auto area = DockAreaAt(globalPos))
            Dock(*area);
        else
            Float(topLeft);
        return true;
    default: return false;
    }
}

bool FloatingToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return DragDockedBar(static_cast<QMouseEvent*>(event));
    default: return QWidget::eventFilter(watched, event);
    }
}
