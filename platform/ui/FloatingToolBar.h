#pragma once
// The small frame a tool bar floats in once dragged off the main window: a caption to drag it by,
// with a close box, and the bar's buttons in rows as wide as the frame, which the user resizes by
// its left and right edges. Dropped on an edge of the main window, or double-clicked on its
// caption, it docks the bar again.
#include <QRect>
#include <QToolBar>
#include <QWidget>

#include <optional>
#include <vector>

class QMainWindow;
class QToolButton;

class FloatingToolBar : public QWidget {
public:
    // Buttons for the actions of bar, which must be docked in a main window; that window owns
    // this frame.
    explicit FloatingToolBar(QToolBar* bar);

    bool IsFloating() const { return m_floating; }
    // Hides the bar and shows this frame instead, its top-left corner at topLeft.
    void Float(const QPoint& topLeft);
    // Docks the bar on area and hides this frame.
    void Dock(Qt::ToolBarArea area);

    QSize sizeHint() const override;
    QRect CaptionRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, LeftEdge, RightEdge };

    QMainWindow* MainWindow() const;
    int CaptionHeight() const;
    Drag DragAt(const QPoint& pos) const;
    // Places the buttons in rows no wider than width (when place is set) and returns the height
    // the rows need.
    int Flow(int width, bool place);
    // The side of the main window whose edge globalPos lies on, if the bar may dock there.
    std::optional<Qt::ToolBarArea> DockAreaAt(const QPoint& globalPos) const;

    QToolBar* m_bar;
    std::vector<QToolButton*> m_buttons; // null where the bar has a separator
    std::vector<QRect> m_separators;
    QToolButton* m_closeBox;
    bool m_floating = false;
    Qt::ToolBarArea m_lastArea = Qt::TopToolBarArea;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QRect m_startGeometry;
};
