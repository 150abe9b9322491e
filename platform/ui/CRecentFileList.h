#pragma once
// The recent-file list: the files opened or saved last, newest first, kept in the per-user
// settings and shown in the File menu as "&1 " and the path shortened to fit the menu.
#include "platform/core/CString.h"

#include <vector>

class QSettings;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);

    int GetCount() const { return static_cast<int>(m_arrNames.size()); }
    const CString& operator[](int nIndex) const { return m_arrNames[nIndex]; }
    UINT GetStartID() const { return m_nStart; }

    // Puts the file first; a file already listed moves up, the oldest drops off a full list.
    void Add(const CString& pathName);
    void Remove(int nIndex);

    // The menu text of entry nIndex: "&N " and the name, shortened, with '&' doubled. A file in
    // lpszCurDir shows without its folder.
    CString GetMenuText(int nIndex, LPCTSTR lpszCurDir) const;

    // Entries File1..FileN of the section, skipping missing and unreadable values and what is no
    // absolute path within the system's length limit; a damaged settings file gives an empty list.
    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

private:
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<CString> m_arrNames;
};

// The platform's shortening of a path to at most nMax characters: the first folder, "...", and as
// many of the last folders as fit before the file's name; the name alone when nothing else fits.
CString AfxAbbreviateName(const CString& pathName, int nMax, BOOL bAtLeastName = TRUE);
