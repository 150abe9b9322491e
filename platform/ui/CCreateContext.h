#pragma once
// What a frame needs to know while it is created for a document: which view to make, for which document.
struct CRuntimeClass;
class CDocument;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};
