#pragma once
// The widget a view lives in: its paint event runs the view's OnDraw on the widget, it prints the
// view, and it owns the view. With a frame style (the sunken client edge) the view's client area
// is the inside of the frame. The client area is measured in device pixels, so that on a
// high-density screen the view draws at the screen's own resolution, and the frame's line fills
// the device pixels around it to the picture's edge. Tool tips and what a screen
// reader hears of the widget come from the view.
#include "platform/core/CView.h"
#include "platform/ui/ViewPrinter.h"

#include <QFrame>
#include <QImage>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

class ViewWidget : public QFrame, public CViewHost {
public:
    ViewWidget(std::unique_ptr<CView> pView, QWidget* parent);
    ~ViewWidget() override;

    CView* GetView() const { return m_pView.get(); }

    CRect ClientRect() const override;
    void Invalidate() override;
    UINT DpiForWindow() const override;

    BOOL DoPreparePrinting(CPrintInfo* pInfo) override;
    BOOL Print(CPrintInfo* pInfo) override;
    void PrintPreview() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The mouse and the keys reach the view as its window messages; what it has no handler for
    // goes on to the widget's parent.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The frame shows the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Draws the view into m_picture, made size x size first.
    void Compose(QSize size);
    // A point of this widget's in the client area's device pixels, packed as a message's LPARAM.
    LPARAM ClientPoint(QPointF position) const;
    // Sends the message to the view: false when the view has no handler for it.
    bool SendToView(UINT message, WPARAM wParam, LPARAM lParam);
    // A size in this widget's coordinates, in device pixels.
    QSize DevicePixels(QSize size) const;
    QRect ToWholeDevicePixels(QPainter& painter) const;
    void DrawFrameAround(QPainter& painter, const QRect& whole, const QRect& picture);

    std::unique_ptr<CView> m_pView;
    ViewPrinter m_printer;
    QImage m_picture; // the client area, in device pixels, as the last paint that did not fail left it
};
