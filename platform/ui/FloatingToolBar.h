#pragma once
// The small frame a tool bar floats in once dragged off the main window: a caption to drag it by,
// with a close box, and the bar's buttons in rows as wide as the frame, which the user resizes by
// its left and right edges. Dropped on an edge of the main window, or double-clicked on its
// caption, it docks the bar again. It also drags the docked bar by any part that is not a button:
// an outline shows where the bar goes, docked on the edge under the mouse or floating.
// Where the window system places windows itself (Wayland), the frame is moved and resized by it;
// the program then never learns where the frame is dropped, and the frame docks by the double click.
#include <QRect>
#include <QToolBar>
#include <QWidget>

#include <optional>
#include <vector>

class QMainWindow;
class QMouseEvent;
class QRubberBand;
class QToolButton;

class FloatingToolBar : public QWidget {
public:
    // Buttons for the actions of bar, which must be docked in a main window; that window owns
    // this frame.
    explicit FloatingToolBar(QToolBar* bar);

    bool IsFloating() const { return m_floating; }
    // Hides the bar and shows this frame instead, its top-left corner at topLeft.
    void Float(const QPoint& topLeft);
    // Docks the bar on area, from wherever it is, and hides this frame.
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
    // Where the bar would go if let go at globalPos: on that edge or, with topLeft, floating.
    QRect OutlineAt(const QPoint& globalPos, const QPoint& topLeft) const;
    void ShowOutline(const QRect& globalRect);
    // The docked bar's own mouse events; true when they drag it.
    bool DragDockedBar(QMouseEvent* event);
    static bool WindowSystemPlacesWindows();
    // Hands the move or resize to the window system where it places windows itself.
    bool StartSystemDrag(Drag drag);
    void UpdateCloseGlyph();

    QToolBar* m_bar;
    QRubberBand* m_outline;
    bool m_barPressed = false;
    bool m_barDragged = false;
    std::vector<QToolButton*> m_buttons; // null where the bar has a separator
    std::vector<QRect> m_separators;
    QToolButton* m_closeBox;
    bool m_floating = false;
    Qt::ToolBarArea m_lastArea = Qt::TopToolBarArea;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QRect m_startGeometry;
};
