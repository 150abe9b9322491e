#pragma once
// A document: the data its views show, its file name, title and modified flag.
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocumentHost.h"
#include "platform/core/CString.h"
#include "platform/core/WholeFile.h"

#include <cstdint>
#include <vector>

class CArchive;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // Resets the document for File › New: DeleteContents, no path name, not modified.
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // Opens a readable file and loads the document from it; the path name is the caller's to set.
    // It opens only a regular file, never waiting on a pipe or device. A file that cannot be opened is
    // reported and changes nothing.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the document whole or not at all (WriteWholeFile). An unchanged document saved into
    // the file it was opened from writes nothing.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Saves under lpszPathName, or asks for a name when it is null or empty; bReplace makes the
    // saved file the document's path name.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // File › Save. A changed document never overwrites a file the program did not write: it asks
    // for a name instead. A file that another program changed since the program opened or wrote
    // it is replaced only when the user agrees.
    BOOL DoFileSave();
    void OnFileSave();
    void OnFileSaveAs();

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Tells every view but pSender that the document changed.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // How often the contents changed: each File › New, each file opened and each UpdateAllViews.
    // Work that reads the document compares two counts to know whether it changed meanwhile.
    std::uint64_t ChangeCount() const { return m_nChanges; }

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title) { m_strTitle = title; }
    const CString& GetPathName() const { return m_strPathName; }
    // The path the kernel resolves pathName to (links and ".." followed); the title becomes the
    // file's name, and the file enters the recent-file list.
    virtual void SetPathName(const CString& pathName, BOOL bAddToMRU = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void SetHost(CDocumentHost* pHost) { m_pHost = pHost; }
    CDocumentHost* GetHost() const { return m_pHost; }

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;

private:
    void ReportError(const CString& message) const;
    BOOL IsFileOpenedFrom(const CString& pathName) const;
    BOOL IsChangedSinceSeen(const CString& pathName) const;

    CDocumentHost* m_pHost = nullptr;
    std::uint64_t m_nChanges = 0;
    // The file the document was last opened from, until the program writes it.
    CString m_strOpenedFrom;
    // The file the program last opened or wrote, and how it was then.
    CString m_strSeenFile;
    FileStamp m_seenStamp;

    DECLARE_MESSAGE_MAP()
};
