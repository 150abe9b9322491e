/*
 * Builds a modal Qt dialog from a template looked up by number, with child widgets placed at fixed
 * positions, and turns its buttons into commands. Each click, and Esc or the close box, goes
 * through OnCmdMsg into the message map, whose OK and Cancel handlers call EndDialog; that ends
 * the nested event loop in DoModal, which returns the code. The Qt dialog lives only inside
 * DoModal, and m_pDialog points to it just while that loop runs.
 */
#include "platform/ui/CDialog.h"

#include "platform/core/StandardIds.h"
#include "platform/gdi/ChineseFonts.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/ResourceScript.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Esc and the close box reject the dialog: they send IDCANCEL like a Cancel button.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(CDialog& owner, QWidget* parent) :
        QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
        m_owner(owner)
    {
    }

    // Leaves the closing to the IDCANCEL handler, so an OnCancel override that doesn't call
    // EndDialog keeps the dialog open. There is no recursion, as QDialog::done doesn't call
    // reject.
    void reject() override { m_owner.OnCmdMsg(IDCANCEL, CN_COMMAND, nullptr, nullptr); }

private:
    CDialog& m_owner;
};

// The program's dialogs are Simplified Chinese, and set so in every locale.
QFont TemplateFont(const DialogResource& resource)
{
    QFont font(resource.fontName);
    font.setPointSize(resource.nPointSize);
    return InSimplifiedChinese(font);
}

QRect ToQRect(const CRect& rect)
{
    // Width and height are passed because QRect's two-corner form counts the second corner as
    // inside, which would make each control a pixel larger.
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// A dialog unit is a quarter of the font's average character width across and an eighth of its
// height down.
BOOL CDialog::MapDialogRect(CRect* lpRect) const
{
    const std::optional<DialogResource> resource = ResourceScript::Get().Dialog(m_nIDTemplate);
    if (!resource)
        return FALSE;
    const QFontMetrics metrics(TemplateFont(*resource));
    // The average is rounded, not cut: an advance of 390 for the 52 letters gives 15, then (15 +
    // 1) / 2 = 8 for an average of 7.5.
    const int baseX = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Adding half the divisor rounds to the nearest pixel: 50 units at baseX 7 give 352 / 4 = 88.
    auto mapX = [baseX](int x) { return (x * baseX + 2) / 4; };
    auto mapY = [baseY](int y) { return (y * baseY + 4) / 8; };
    *lpRect = CRect(mapX(lpRect->left), mapY(lpRect->top), mapX(lpRect->right), mapY(lpRect->bottom));
    return TRUE;
}

int CDialog::DoModal()
{
    const std::optional<DialogResource> resource = ResourceScript::Get().Dialog(m_nIDTemplate);
    if (!resource)
        return -1;
    TemplateDialog dialog(*this, FrameWidget(m_pParentWnd));
    dialog.setWindowTitle(resource->caption);
    dialog.setFont(TemplateFont(*resource));

    for (const DialogControlResource& control : resource->controls) {
        CRect rect = control.rect;
        MapDialogRect(&rect);
        if (control.kind == "icon") {
            auto* label = new QLabel(&dialog);
            label->setPixmap(ResourceScript::Get().Icon(control.nIcon).pixmap(32, 32));
            // The icon is the program's: a screen reader names it so.
            label->setAccessibleName(ResourceScript::Get().String(AFX_IDS_APP_TITLE).value_or(QString()));
            label->setGeometry(rect.left, rect.top, 32, 32);
        } else if (control.kind == "text") {
            auto* label = new QLabel(control.text, &dialog);
            label->setTextFormat(Qt::PlainText);
            label->setGeometry(ToQRect(rect));
        } else {
            auto* button = new QPushButton(control.text, &dialog);
            button->setGeometry(ToQRect(rect));
            button->setDefault(control.kind == "defpushbutton");
            const UINT nID = static_cast<UINT>(control.nID);
            // The template's id selects the handler, so a button other than OK or Cancel needs its
            // own message map entry.
            QObject::connect(
                button, &QPushButton::clicked, &dialog, [this, nID] { OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); });
            if (button->isDefault())
                button->setFocus();
        }
    }
    CRect size = resource->rect;
    MapDialogRect(&size);
    // Only the size of the template's rectangle is used; it is fixed because no layout would move
    // the controls.
    dialog.setFixedSize(size.Width(), size.Height());

    m_pDialog = &dialog;
    const int result = dialog.exec();
    m_pDialog = nullptr;
    return result;
}

void CDialog::EndDialog(int nResult)
{
    // Outside the modal loop the pointer is null and the call does nothing.
    if (m_pDialog)
        m_pDialog->done(nResult);
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
