/*
 * Creates documents and frames from their run-time class records. A new object stays in a
 * unique_ptr until it has passed its checks, so a failure deletes it and returns null, and success
 * hands it to the caller.
 */
#include "platform/ui/CDocTemplate.h"

#include "platform/core/CDocument.h"
#include "platform/text/QtString.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ResourceScript.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(
    UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass) :
    m_nIDResource(nIDResource),
    m_pDocClass(pDocClass),
    m_pFrameClass(pFrameClass),
    m_pViewClass(pViewClass)
{
}

// FALSE covers both a missing and an empty field; rString is overwritten either way.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString = FromQString(ResourceScript::Get().StringField(m_nIDResource, index));
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A null class record and an object of another type both end in the null return below.
    std::unique_ptr<CObject> object(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (!dynamic_cast<CDocument*>(object.get()))
        return nullptr;
    return static_cast<CDocument*>(object.release());
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    std::unique_ptr<CObject> object(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
    auto* frame = dynamic_cast<CFrameWnd*>(object.get());
    if (!frame)
        return nullptr;
    // The context can be a local: LoadFrame creates the view before it returns.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    object.release();
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}
