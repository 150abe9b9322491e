#include "platform/ui/FloatingToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace {

// The frame's border, which is also where the mouse grabs its edges.
constexpr int kBorder = 4;

} // namespace

FloatingToolBar::FloatingToolBar(QToolBar* bar) :
    QWidget(bar->parentWidget(), Qt::Tool | Qt::FramelessWindowHint),
    m_bar(bar),
    m_closeBox(new QToolButton(this))
{
    setWindowTitle(bar->windowTitle());
    setAccessibleName(bar->windowTitle());
    setMouseTracking(true);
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

    m_closeBox->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_closeBox->setAccessibleName(QStringLiteral(u"关闭"));
    m_closeBox->setAutoRaise(true);
    m_closeBox->setFocusPolicy(Qt::NoFocus);
    connect(m_closeBox, &QToolButton::clicked, this, &QWidget::hide);

    // Qt floats the bar itself while it is dragged off; once the drag ends with the bar still
    // afloat, this frame takes its place.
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
    // Qt's drag leaves the bar's last picture in the strip between the menu bar and the view.
    MainWindow()->update();
    m_floating = true;
    if (!testAttribute(Qt::WA_Resized))
        resize(sizeHint());
    move(topLeft);
    show();
}

void FloatingToolBar::Dock(Qt::ToolBarArea area)
{
    if (!m_floating)
        return;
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
    if (height != this->height())
        resize(width(), height);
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
    case Drag::Move: move(start.topLeft() + event->globalPosition().toPoint() - m_dragStart); break;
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

bool FloatingToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] {
            if (m_bar->isFloating() && m_bar->isVisible())
                Float(m_bar->pos());
        });
    return QWidget::eventFilter(watched, event);
}
