#include "platform/ui/ViewWidget.h"

#include "platform/gdi/PainterDC.h"
#include "platform/text/QtString.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ViewAccessible.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

ViewWidget::ViewWidget(std::unique_ptr<CView> pView, QWidget* parent) :
    QFrame(parent),
    m_pView(std::move(pView)),
    m_printer(*m_pView, this)
{
    // Every pixel comes from OnDraw: Qt must not clear the widget before the paint event.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the picture, so that a screen reader reads what it shows.
    setFocusPolicy(Qt::StrongFocus);
    m_pView->SetHost(this);
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(ViewAccessible::Factory);
        return true;
    }();
}

ViewWidget::~ViewWidget()
{
    m_pView->SetHost(nullptr);
}

CRect ViewWidget::ClientRect() const
{
    const QSize pixels = DevicePixels(contentsRect().size());
    return CRect(0, 0, pixels.width(), pixels.height());
}

UINT ViewWidget::DpiForWindow() const
{
    return static_cast<UINT>(qRound(logicalDpiY() * devicePixelRatio()));
}

QSize ViewWidget::DevicePixels(QSize size) const
{
    return (QSizeF(size) * devicePixelRatio()).toSize();
}

// What the view shows changes with the picture: assistive technology hears of it.
void ViewWidget::Invalidate()
{
    update();
    if (!QAccessible::isActive())
        return;
    for (const QAccessible::Event change : { QAccessible::NameChanged, QAccessible::DescriptionChanged }) {
        QAccessibleEvent event(this, change);
        QAccessible::updateAccessibility(&event);
    }
}

// A tool tip asks the view about the device pixel under the mouse.
bool ViewWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QFrame::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QRect client = contentsRect();
    const QPointF pixel = QPointF(help->pos() - client.topLeft()) * devicePixelRatio();
    const QString tip = client.contains(help->pos())
        ? ToQString(m_pView->GetTipText(CPoint { int(pixel.x()), int(pixel.y()) }))
        : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // The tip holds for the point it was asked for, so that it follows the mouse even where
        // the next point has the same tip.
        QToolTip::showText(help->globalPos(), tip, this, QRect(help->pos(), QSize(1, 1)));
    }
    return true;
}

LPARAM ViewWidget::ClientPoint(QPointF position) const
{
    const QPointF pixel = (position - contentsRect().topLeft()) * devicePixelRatio();
    return MAKELPARAM(int(std::floor(pixel.x())), int(std::floor(pixel.y())));
}

bool ViewWidget::SendToView(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return m_pView->OnWndMsg(message, wParam, lParam, &result) != FALSE;
}

namespace {

WPARAM MouseKeys(const QInputEvent& event, Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (event.modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0)
        | (event.modifiers() & Qt::ControlModifier ? MK_CONTROL : 0);
}

// The platform's virtual key of a key the views read; 0 for another.
UINT VirtualKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return event.modifiers() & Qt::KeypadModifier ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return event.modifiers() & Qt::KeypadModifier ? VK_SUBTRACT : VK_OEM_MINUS;
    default: return 0;
    }
}

} // namespace

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (!left || !SendToView(WM_LBUTTONDOWN, MouseKeys(*event, event->buttons()), ClientPoint(event->position())))
        QFrame::mousePressEvent(event);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!SendToView(WM_MOUSEMOVE, MouseKeys(*event, event->buttons()), ClientPoint(event->position())))
        QFrame::mouseMoveEvent(event);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (!left || !SendToView(WM_LBUTTONUP, MouseKeys(*event, event->buttons()), ClientPoint(event->position())))
        QFrame::mouseReleaseEvent(event);
}

// The turn comes in eighths of a degree, WHEEL_DELTA to a notch, as the platform counts it.
void ViewWidget::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    const WPARAM wParam = MouseKeys(*event, event->buttons()) | static_cast<WPARAM>(static_cast<WORD>(turn)) << 16;
    LRESULT handled = FALSE;
    if (turn == 0 || !m_pView->OnWndMsg(WM_MOUSEWHEEL, wParam, ClientPoint(event->position()), &handled) || !handled)
        QFrame::wheelEvent(event);
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
    const UINT key = VirtualKey(*event);
    // Once, and whether the key was down before (a repeat), as the platform's flags say it.
    const LPARAM once = MAKELPARAM(1, event->isAutoRepeat() ? 0x4000 : 0);
    if (key == 0 || !SendToView(WM_KEYDOWN, key, once))
        QFrame::keyPressEvent(event);
}

BOOL ViewWidget::DoPreparePrinting(CPrintInfo* pInfo)
{
    return m_printer.DoPreparePrinting(pInfo);
}

// A window that was never shown (printing from the command line) is laid out first, so that the
// view has the client size of its frame.
BOOL ViewWidget::Print(CPrintInfo* pInfo)
{
    if (QLayout* layout = window()->layout(); layout && !isVisible())
        layout->activate();
    return m_printer.Print(pInfo);
}

void ViewWidget::PrintPreview()
{
    UINT nUnused = 0;
    m_printer.PrintPreview(AfxGetApp() ? AfxGetApp()->m_nNumPreviewPages : nUnused);
}

// The view draws into the kept picture of the client area, in device pixels, which is then shown.
// A paint that fails (no memory for the picture, a resource that cannot be made) leaves the
// picture as the last good paint made it, as a failing OnDraw leaves its target; nothing of the
// failure reaches Qt's event loop.
void ViewWidget::paintEvent(QPaintEvent*)
{
    const QRect client = contentsRect();
    const QSize pixels = DevicePixels(client.size());
    try {
        Compose(pixels);
    } catch (const std::exception&) {
    }
    QPainter painter(this);
    // Where the widget starts or ends inside a device pixel, that pixel is the window colour's.
    for (const QRect& strip : QRegion(rect()).subtracted(client.marginsRemoved(QMargins(1, 1, 1, 1))))
        painter.fillRect(strip, palette().window());
    const QRect whole = ToWholeDevicePixels(painter);
    const QRect shown(
        whole.topLeft() + QPoint(whole.width() - pixels.width(), whole.height() - pixels.height()) / 2, pixels);
    DrawFrameAround(painter, whole, shown);
    if (m_picture.size() != pixels)
        painter.fillRect(shown, palette().window());
    painter.drawImage(shown.topLeft(), m_picture, QRect(QPoint(0, 0), pixels));
}

// The widget may start and end inside device pixels: from here on the painter draws in the
// window's device pixels, from the first whole one the widget covers, and the rectangle returned
// is the whole device pixels it covers.
QRect ViewWidget::ToWholeDevicePixels(QPainter& painter) const
{
    const qreal ratio = devicePixelRatio();
    const QPointF topLeft = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const QPointF bottomRight = topLeft + QPointF(width(), height()) * ratio;
    const QPointF first(std::ceil(topLeft.x()), std::ceil(topLeft.y()));
    painter.scale(1 / ratio, 1 / ratio);
    painter.translate(first - topLeft);
    return QRect(0, 0, int(std::floor(bottomRight.x()) - first.x()), int(std::floor(bottomRight.y()) - first.y()));
}

// The frame's line takes every device pixel between the widget's edge and the picture, where a
// pixel is not a whole number of device pixels one more on one side than on the other: one ring
// of the style's frame per device pixel of depth. With the focus the whole frame is in the style's
// focus colour, around the picture and never over it.
void ViewWidget::DrawFrameAround(QPainter& painter, const QRect& whole, const QRect& picture)
{
    const QMargins depth(picture.left() - whole.left(), picture.top() - whole.top(), whole.right() - picture.right(),
        whole.bottom() - picture.bottom());
    const int deepest = std::max({ depth.left(), depth.top(), depth.right(), depth.bottom() });
    const auto inset = [](int ring, int side) { return std::clamp(ring, 0, std::max(0, side - 1)); };
    QStyleOptionFrame option;
    initStyleOption(&option);
    for (int ring = 0; ring < deepest; ++ring) {
        option.rect = whole.marginsRemoved(QMargins(inset(ring, depth.left()), inset(ring, depth.top()),
            inset(ring, depth.right()), inset(ring, depth.bottom())));
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    }
    if (hasFocus())
        for (const QRect& ring : QRegion(whole).subtracted(picture))
            painter.fillRect(ring, palette().highlight());
}

void ViewWidget::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void ViewWidget::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

// A view that handles WM_ERASEBKGND decides about the background itself; any other view gets it
// filled with the window colour first, as the platform's default erase does. The picture is drawn
// one picture pixel to one device pixel.
void ViewWidget::Compose(QSize size)
{
    if (size.isEmpty()) {
        m_picture = QImage();
        return;
    }
    if (m_picture.size() != size) {
        QImage resized(size, QImage::Format_RGB32);
        if (resized.isNull())
            throw std::bad_alloc();
        resized.fill(palette().window().color());
        QPainter(&resized).drawImage(0, 0, m_picture);
        m_picture = std::move(resized);
    }
    QPainter painter(&m_picture);
    PainterDC dc(painter, static_cast<int>(DpiForWindow()));
    LRESULT erased = 0;
    if (!m_pView->OnWndMsg(WM_ERASEBKGND, 0, reinterpret_cast<LPARAM>(static_cast<CDC*>(&dc)), &erased))
        painter.fillRect(m_picture.rect(), palette().window());
    m_pView->OnDraw(&dc);
}
