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

class QPainter;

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
    // The frame shows the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Draws the view into m_picture, made size x size first.
    void Compose(QSize size);
    // A size in this widget's coordinates, in device pixels.
    QSize DevicePixels(QSize size) const;
    QRect ToWholeDevicePixels(QPainter& painter) const;
    void DrawFrameAround(QPainter& painter, const QRect& whole, const QRect& picture);

    std::unique_ptr<CView> m_pView;
    ViewPrinter m_printer;
    QImage m_picture; // the client area, in device pixels, as the last paint that did not fail left it
};
