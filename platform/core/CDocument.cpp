/*
 * Ties a document's contents to files on disk and to the views that show them. Opening and saving
 * stream the contents through Serialize, and both record the file's resolved name and stamp. Save
 * later compares that record with the disk to decide whether to write, ask for a name or ask
 * before replacing. File dialogs and messages go through the host, which may be null. Views are
 * linked both ways but not owned.
 */
#include "platform/core/CDocument.h"

#include "platform/core/CArchive.h"
#include "platform/core/CView.h"
#include "platform/core/FileName.h"
#include "platform/core/StandardIds.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <ext/stdio_filebuf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens a regular file for reading without ever waiting: a pipe or a device is refused before
// anything is read from it. The open descriptor, or the system's error.
Result<int> OpenRegularFile(const fs::path& path)
{
    // A plain open of a pipe would wait for a writer. Checking the open descriptor, not the path,
    // means the file checked is the file read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Result<int>::Failure(errno);
    struct stat info {};
    int error = fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
    if (error == 0)
        return fd;
    // The error is already stored, because close may overwrite errno.
    close(fd);
    return Result<int>::Failure(error);
}

// The name the kernel resolves pathName to: links and ".." followed, as far as the path exists.
CString ResolvedName(const CString& pathName)
{
    // A failed weakly_canonical gives an empty path; the name is then tidied as text only, without
    // following links.
    std::error_code ignored;
    const fs::path absolute = fs::absolute(PathFromString(pathName), ignored);
    const fs::path resolved = fs::weakly_canonical(absolute, ignored);
    return StringFromPath(resolved.empty() ? absolute.lexically_normal() : resolved);
}

} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    ++m_nChanges;
    DeleteContents();
    m_strPathName.Empty();
    m_strOpenedFrom.Empty();
    m_strSeenFile.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString pathName(lpszPathName);
    const Result<int> opened = OpenRegularFile(PathFromString(pathName));
    if (!opened.Succeeded()) {
        ReportError(FileErrorMessage(pathName, opened.Error()));
        return FALSE;
    }
    const int fd = opened.Value();
    const FileStamp stamp = StampOf(fd);
    // The archive reads the very file that was checked, through its descriptor.
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
    // The buffer owns the descriptor and closes it on return. The stamp was taken before reading,
    // so a write during the load still counts as a later change.
    std::iostream file(&buffer);
    ++m_nChanges;
    DeleteContents();
    CArchive ar(file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    m_strOpenedFrom = ResolvedName(pathName);
    m_strSeenFile = m_strOpenedFrom;
    m_seenStamp = stamp;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString pathName(lpszPathName);
    const BOOL bOpenedFrom = IsFileOpenedFrom(pathName);
    if (bOpenedFrom && !IsModified())
        return TRUE;
    // Serializing into memory first leaves the modified flag and the file records untouched when
    // the write fails.
    std::stringstream contents;
    CArchive ar(contents, CArchive::store);
    Serialize(ar);
    const Result<FileStamp> written = WriteWholeFile(PathFromString(pathName), contents.str());
    if (!written.Succeeded()) {
        ReportError(FileErrorMessage(pathName, written.Error()));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    // From here the file holds the program's own output, so the next Save may overwrite it without
    // asking for a name. Saving elsewhere keeps the opened file protected.
    if (bOpenedFrom)
        m_strOpenedFrom.Empty();
    m_strSeenFile = ResolvedName(pathName);
    m_seenStamp = written.Value();
    return TRUE;
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? CString(lpszPathName) : CString();
    if (newName.IsEmpty()) {
        newName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        if (!m_pHost || !m_pHost->DoPromptFileName(newName, FALSE))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // Example: open a file, change it, and Save asks for a name; choose the same file, and the
    // Save after that writes directly.
    if (m_strPathName.IsEmpty() || (IsModified() && IsFileOpenedFrom(m_strPathName)))
        return DoSave(nullptr);
    // With no host to ask, a file changed elsewhere is left alone and the save fails.
    if (!IsFileOpenedFrom(m_strPathName) && IsChangedSinceSeen(m_strPathName)
        && !(m_pHost && m_pHost->ConfirmReplace(m_strPathName)))
        return FALSE;
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::SetPathName(const CString& pathName, BOOL bAddToMRU)
{
    // IsChangedSinceSeen compares names as text, so this must be resolved the same way as
    // m_strSeenFile.
    m_strPathName = ResolvedName(pathName);
    SetTitle(StringFromPath(PathFromString(m_strPathName).filename()));
    if (m_pHost && bAddToMRU)
        m_pHost->AddToRecentFileList(m_strPathName);
}

void CDocument::ReportError(const CString& message) const
{
    if (m_pHost)
        m_pHost->ReportError(message);
    else
        std::cerr << PathFromString(message).native() << '\n';
}

BOOL CDocument::IsFileOpenedFrom(const CString& pathName) const
{
    std::error_code ignored;
    // Compares the files themselves, so a hard link or another spelling matches; a missing file
    // gives false.
    return !m_strOpenedFrom.IsEmpty()
        && fs::equivalent(PathFromString(m_strOpenedFrom), PathFromString(pathName), ignored);
}

// A file there that the program has not seen as it is now: another program wrote or replaced it.
BOOL CDocument::IsChangedSinceSeen(const CString& pathName) const
{
    // A file that no longer exists has no stamp and counts as unchanged, so Save recreates it
    // without asking.
    const std::optional<FileStamp> now = StampOf(PathFromString(pathName));
    return now && !(m_strSeenFile == pathName && *now == m_seenStamp);
}

void CDocument::AddView(CView* pView)
{
    // Leaving the old document first also keeps a view added twice from being listed twice.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    std::erase(m_viewList, pView);
    if (pView->m_pDocument == this)
        pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    ++m_nChanges;
    // OnUpdate must not add or remove views of this document, since that would invalidate the
    // loop. A null pSender reaches every view.
    for (CView* view : m_viewList)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}
