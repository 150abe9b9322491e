#include "platform/ui/CToolBar.h"

#include "platform/ui/ActionCmdUI.h"
#include "platform/ui/ResourceScript.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QToolButton>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

Qt::ToolBarAreas AreasOf(DWORD dwDockStyle)
{
    Qt::ToolBarAreas areas;
    areas.setFlag(Qt::LeftToolBarArea, dwDockStyle & CBRS_ALIGN_LEFT);
    areas.setFlag(Qt::TopToolBarArea, dwDockStyle & CBRS_ALIGN_TOP);
    areas.setFlag(Qt::RightToolBarArea, dwDockStyle & CBRS_ALIGN_RIGHT);
    areas.setFlag(Qt::BottomToolBarArea, dwDockStyle & CBRS_ALIGN_BOTTOM);
    return areas;
}

// The strip's light grey is the button face: it lets the bar's own background show through.
QPixmap ButtonImage(const QPixmap& strip, int index, QSize size)
{
    QPixmap image = strip.copy(index * size.width(), 0, size.width(), size.height());
    image.setMask(image.createMaskFromColor(QColor(192, 192, 192)));
    return image;
}

// The button's image at its own size and, where the double-size strip has it, at twice the size
// and at the densities between, scaled down from the double size: the icon picks the one that fits
// the screen's pixel density, so that no density gets the small image blown up.
QIcon ButtonIcon(const QPixmap& strip, const QPixmap& doubleStrip, int index, QSize size)
{
    QIcon icon(ButtonImage(strip, index, size));
    const QSize doubleSize = size * 2;
    if (doubleStrip.width() < (index + 1) * doubleSize.width() || doubleStrip.height() < doubleSize.height())
        return icon;
    const QPixmap image = doubleStrip.copy(index * doubleSize.width(), 0, doubleSize.width(), doubleSize.height());
    for (const qreal ratio : { 1.25, 1.5, 1.75, 2.0 }) {
        QPixmap scaled = image.scaled((QSizeF(size) * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        icon.addPixmap(scaled);
    }
    return icon;
}

} // namespace

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    if (!AttachToFrame(pParentWnd, dwStyle, nID))
        return FALSE;
    QMainWindow* window = GetDockingWindow();
    m_pBar = new QToolBar(window);
    m_pBar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    // The floating bar's caption is the View menu's item that shows it; a screen reader hears the
    // platform's name for a tool bar.
    m_pBar->setWindowTitle(GetCommandAction(nID)->iconText());
    m_pBar->setAccessibleName(QCoreApplication::translate("CToolBar", "Toolbar"));
    // The button that shows the buttons a short bar has no room for.
    if (auto* more = m_pBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QCoreApplication::translate("CToolBar", "More Buttons"));
    m_pBar->setMovable(false);
    m_pBar->setFloatable(false);
    m_pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pBar->installEventFilter(window);
    window->addToolBar(Qt::TopToolBarArea, m_pBar);
    m_pBar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const std::optional<ToolBarResource> resource = ResourceScript::Get().ToolBar(nIDResource);
    if (!m_pBar || !resource)
        return FALSE;
    const QPixmap strip(resource->bitmap);
    const QPixmap doubleStrip(resource->bitmapDoubleSize);
    const auto buttons = std::ranges::count_if(resource->items, [](UINT nID) { return nID != 0; });
    if (strip.isNull() || strip.width() < buttons * resource->imageSize.width())
        return FALSE;
    m_pBar->setIconSize(resource->imageSize);
    int image = 0;
    for (UINT nID : resource->items) {
        if (nID == 0) {
            m_pBar->addSeparator();
            continue;
        }
        QAction* action = GetCommandAction(nID);
        action->setIcon(ButtonIcon(strip, doubleStrip, image++, resource->imageSize));
        m_pBar->addAction(action);
    }
    m_pFloating = new FloatingToolBar(m_pBar);
    m_pFloating->installEventFilter(GetDockingWindow());
    return TRUE;
}

BOOL CToolBar::IsVisible() const
{
    if (m_pFloating && m_pFloating->IsFloating())
        return m_pFloating->isVisible();
    return CControlBar::IsVisible();
}

void CToolBar::ShowBar(BOOL bShow)
{
    if (m_pFloating && m_pFloating->IsFloating())
        m_pFloating->setVisible(bShow);
    else
        CControlBar::ShowBar(bShow);
}

void CToolBar::EnableDocking(DWORD dwDockStyle)
{
    if (!m_pBar)
        return;
    m_pBar->setAllowedAreas(AreasOf(dwDockStyle));
    m_pBar->setMovable(dwDockStyle != 0);
    m_pBar->setFloatable(dwDockStyle != 0);
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!m_pBar)
        return;
    for (QAction* action : m_pBar->actions()) {
        const UINT nID = action->data().toUInt();
        if (nID == 0)
            continue;
        ActionCmdUI item(action, nID);
        item.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}
