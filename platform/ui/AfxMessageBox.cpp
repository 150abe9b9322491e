#include "platform/ui/AfxMessageBox.h"

#include "platform/core/StandardIds.h"
#include "platform/text/QtString.h"
#include "platform/text/TerminalText.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/ResourceScript.h"

#include <QMessageBox>

#include <iostream>

namespace {

// A plain MB_OK box gets the exclamation mark, as the platform gives it.
QMessageBox::Icon IconOf(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::Warning;
    }
}

BOOL reportToStandardError = FALSE;

} // namespace

void ReportToStandardError(BOOL bOn)
{
    reportToStandardError = bOn;
}

// A Yes/No box defaults to No. Where nobody can answer, the message goes to standard error and a
// question is answered No: nothing the user did not agree to happens.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const bool bQuestion = (nType & MB_TYPEMASK) == MB_YESNO;
    if (reportToStandardError) {
        std::cerr << "dapplix: " << TerminalLine(ToQString(CString(lpszText))) << (bQuestion ? " (answered No)" : "")
                  << std::endl;
        return bQuestion ? IDNO : IDOK;
    }
    QMessageBox box(IconOf(nType), AfxGetApp() ? ToQString(AfxGetApp()->m_strAppName) : QString(),
        ToQString(CString(lpszText)), bQuestion ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        MainWindowWidget());
    if (bQuestion)
        box.setDefaultButton(QMessageBox::No);
    const int answer = box.exec();
    return !bQuestion ? IDOK : answer == QMessageBox::Yes ? IDYES : IDNO;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    const CString text = FromQString(ResourceScript::Get().String(nIDPrompt).value_or(QString()));
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
