#include "platform/ui/CSingleDocTemplate.h"

#include "platform/core/CDocument.h"
#include "platform/core/CView.h"
#include "platform/text/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceScript.h"

#include <QCoreApplication>

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(
    UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass) :
    CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

// Without a path the document is made new (OnNewDocument); with one it is opened from that file
// (OnOpenDocument), and a file that cannot be opened leaves the document as it was.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CWinApp* app = AfxGetApp();
    auto load = [this, lpszPathName](CDocument* document) {
        if (!lpszPathName) {
            SetDefaultTitle(document);
            return document->OnNewDocument();
        }
        if (!document->OnOpenDocument(lpszPathName))
            return FALSE;
        document->SetPathName(lpszPathName);
        return TRUE;
    };
    if (m_pOnlyDoc) {
        CFrameWnd* frame = AfxGetParentFrame(m_pOnlyDoc->GetViews().empty() ? nullptr : m_pOnlyDoc->GetViews().front());
        if (!load(m_pOnlyDoc.get()))
            return nullptr;
        if (frame)
            InitialUpdateFrame(frame, m_pOnlyDoc.get(), bMakeVisible);
        return m_pOnlyDoc.get();
    }

    std::unique_ptr<CDocument> document(CreateNewDocument());
    if (!document)
        return nullptr;
    document->SetHost(app);
    std::unique_ptr<CFrameWnd> frame(CreateNewFrame(document.get()));
    if (!frame) {
        // A frame is made from the resource script, so a script that could not be read says why.
        const Result<void, std::string>& script = ResourceScript::Get().Loaded();
        const CString message = script.Succeeded()
            ? FromQString(QCoreApplication::translate("CSingleDocTemplate", "Failed to create empty document."))
            : FromUtf8(script.Error());
        AfxMessageBox(message);
        return nullptr;
    }
    if (!load(document.get()))
        return nullptr;
    m_pOnlyDoc = std::move(document);
    InitialUpdateFrame(frame.get(), m_pOnlyDoc.get(), bMakeVisible);
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = frame.release();
    return m_pOnlyDoc.get();
}

// A document string without a document name gives new documents the platform's untitled name.
void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        title = FromQString(QCoreApplication::translate("CSingleDocTemplate", "Untitled"));
    pDocument->SetTitle(title);
}

void CSingleDocTemplate::CloseAllDocuments()
{
    m_pOnlyDoc.reset();
}
