#pragma once
// A modal dialog built from a dialog template: controls placed in dialog units, which the template's
// font turns into pixels. OK and Cancel (also Esc and the close box) end it through OnOK and OnCancel.
#include "platform/core/CWnd.h"

class QDialog;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Shows the dialog owned by the main window until it ends; its end code (IDOK, IDCANCEL), or -1
    // when the template is missing.
    virtual int DoModal();
    void EndDialog(int nResult);
    // Dialog units to pixels, with the font of the template.
    BOOL MapDialogRect(CRect* lpRect) const;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    QDialog* m_pDialog = nullptr;
};
