#pragma once
// The widget a view lives in: its paint event runs the view's OnDraw on the widget, and it owns the view.
#include "platform/core/CView.h"

#include <QWidget>

#include <memory>

class CViewWidget : public QWidget, public CWndHost {
public:
    CViewWidget(std::unique_ptr<CView> pView, QWidget* parent);
    ~CViewWidget() override;

    CView* GetView() const { return m_pView.get(); }

    CRect ClientRect() const override;
    void Invalidate() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CView> m_pView;
};
