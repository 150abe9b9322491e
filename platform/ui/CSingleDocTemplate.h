#pragma once
// The template of a single-document program: one document object, opened again in place.
#include "platform/ui/CDocTemplate.h"

#include <memory>

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(
        UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;
    void CloseAllDocuments() override;

private:
    std::unique_ptr<CDocument> m_pOnlyDoc;
};
