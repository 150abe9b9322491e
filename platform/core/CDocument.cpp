#include "platform/core/CDocument.h"

#include "platform/core/CArchive.h"
#include "platform/core/CView.h"
#include "platform/core/StandardIds.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const CString& pathName)
{
    return fs::path(pathName.str());
}

// The platform's message for a file that could not be read or written, by the system's error.
CString FileErrorMessage(const CString& pathName, int error)
{
    CString message;
    switch (error) {
    case ENOENT:
        message.Format(u"%s was not found.", static_cast<LPCTSTR>(pathName));
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
        message.Format(u"%s contains an invalid path.", static_cast<LPCTSTR>(pathName));
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        message.Format(u"Access to %s was denied.", static_cast<LPCTSTR>(pathName));
        break;
    case ENOSPC:
    case EDQUOT:
        message.Format(u"Disk full while accessing %s.", static_cast<LPCTSTR>(pathName));
        break;
    default: {
        const std::string reason = std::strerror(error);
        message.Format(u"An unexpected error occurred while accessing %s (%s).", static_cast<LPCTSTR>(pathName),
                       fs::path(reason).u16string().c_str());
    }
    }
    return message;
}

// A new file gets the usual permissions; a replaced one keeps its own.
mode_t ModeFor(const fs::path& target)
{
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            done += static_cast<size_t>(written);
    }
    return true;
}

// Writes bytes to target through a hidden temporary file in the same folder; 0 or the system's error.
int ReplaceFile(const fs::path& target, const std::string& bytes)
{
    std::string tempName = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(tempName.data());
    if (fd < 0)
        return errno;
    int error = 0;
    if (!WriteAll(fd, bytes) || fchmod(fd, ModeFor(target)) != 0 || fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(tempName.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(tempName.c_str());
    return error;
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
    DeleteContents();
    m_strPathName.Empty();
    m_strOpenedFrom.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString pathName(lpszPathName);
    const fs::path path = ToPath(pathName);
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat info {};
    const int error = fd < 0 ? errno : fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (fd >= 0)
        close(fd);
    std::fstream file;
    if (error == 0)
        file.open(path, std::ios::in | std::ios::binary);
    if (error != 0 || !file) {
        ReportError(FileErrorMessage(pathName, error != 0 ? error : EIO));
        return FALSE;
    }
    DeleteContents();
    CArchive ar(file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    m_strOpenedFrom = pathName;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString pathName(lpszPathName);
    const BOOL bOpenedFrom = IsFileOpenedFrom(pathName);
    if (bOpenedFrom && !IsModified())
        return TRUE;
    std::stringstream contents;
    CArchive ar(contents, CArchive::store);
    Serialize(ar);
    if (const int error = ReplaceFile(ToPath(pathName), contents.str())) {
        ReportError(FileErrorMessage(pathName, error));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    if (bOpenedFrom)
        m_strOpenedFrom.Empty();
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
    if (m_strPathName.IsEmpty() || (IsModified() && IsFileOpenedFrom(m_strPathName)))
        return DoSave(nullptr);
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
    std::error_code ignored;
    const fs::path path = fs::absolute(ToPath(pathName), ignored).lexically_normal();
    m_strPathName = CString(path.u16string());
    SetTitle(CString(path.filename().u16string()));
    if (m_pHost && bAddToMRU)
        m_pHost->AddToRecentFileList(m_strPathName);
}

void CDocument::ReportError(const CString& message) const
{
    if (m_pHost)
        m_pHost->ReportError(message);
    else
        std::cerr << fs::path(message.str()).string() << '\n';
}

BOOL CDocument::IsFileOpenedFrom(const CString& pathName) const
{
    std::error_code ignored;
    return !m_strOpenedFrom.IsEmpty() && fs::equivalent(ToPath(m_strOpenedFrom), ToPath(pathName), ignored);
}

void CDocument::AddView(CView* pView)
{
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
    for (CView* view : m_viewList)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}
