/*
 * Keeps an ordered list of paths without repeats on Add, and moves it to and from numbered
 * settings entries. Index 0 is the newest file and is stored under number 1, so reading and
 * writing both shift by one. Menu texts are built on request from the stored full paths, shortened
 * by AfxAbbreviateName.
 */
#include "platform/ui/CRecentFileList.h"

#include "platform/text/QtString.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// What the list itself stores: an absolute path the system could open.
bool IsPlausiblePath(const QString& path)
{
    // The system's limit counts encoded bytes and the terminating null, not characters, hence the
    // encoded size and the strict comparison.
    return path.startsWith(u'/') && !path.contains(QChar::Null) && QFile::encodeName(path).size() < PATH_MAX;
}

} // namespace

CRecentFileList::CRecentFileList(
    UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen) :
    m_nStart(nStart),
    m_strSectionName(lpszSection),
    m_strEntryFormat(lpszEntryFormat),
    m_nSize(nSize),
    m_nMaxDisplayLength(nMaxDispLen)
{
}

void CRecentFileList::Add(const CString& pathName)
{
    // The old entry goes before the new one is inserted; the other way round, both would be
    // erased.
    std::erase(m_arrNames, pathName);
    m_arrNames.insert(m_arrNames.begin(), pathName);
    if (GetCount() > m_nSize)
        m_arrNames.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_arrNames.erase(m_arrNames.begin() + nIndex);
}

// nIndex must be below GetCount(), as it is not checked here; a null lpszCurDir keeps the folder
// in every text.
CString CRecentFileList::GetMenuText(int nIndex, LPCTSTR lpszCurDir) const
{
    namespace fs = std::filesystem;
    const fs::path path(m_arrNames[nIndex].str());
    const bool inCurrentDir = lpszCurDir && path.parent_path() == fs::path(std::u16string(lpszCurDir));
    const CString shown = AfxAbbreviateName(
        inCurrentDir ? CString(path.filename().u16string()) : m_arrNames[nIndex], m_nMaxDisplayLength);
    // Ampersands are doubled after shortening, so the extra characters neither count towards the
    // display length nor get cut apart.
    std::u16string escaped;
    for (char16_t ch : shown.str()) {
        escaped += ch;
        if (ch == u'&')
            escaped += u'&';
    }
    CString text;
    text.Format(u"&%d %s", nIndex + 1, escaped.c_str());
    return text;
}

void CRecentFileList::ReadList(QSettings& settings)
{
    m_arrNames.clear();
    settings.beginGroup(ToQString(m_strSectionName));
    for (int i = 1; i <= m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i);
        const QVariant value = settings.value(ToQString(entry));
        // A skipped entry leaves no gap: if number 2 is missing, number 3 becomes index 1.
        if (value.typeId() == QMetaType::QString && IsPlausiblePath(value.toString()))
            m_arrNames.push_back(FromQString(value.toString()));
    }
    settings.endGroup();
    // The file is read on first use: only now does its status tell whether it was damaged.
    if (settings.status() != QSettings::NoError)
        m_arrNames.clear();
}

void CRecentFileList::WriteList(QSettings& settings) const
{
    // Clears the whole section first; otherwise a list that shrank from four files to two would
    // leave entries 3 and 4 to be read back.
    settings.remove(ToQString(m_strSectionName));
    settings.beginGroup(ToQString(m_strSectionName));
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        settings.setValue(ToQString(entry), ToQString(m_arrNames[i]));
    }
    settings.endGroup();
}

// With nMax 20, "/home/user/docs/a.txt" (21 characters) becomes "/home/.../docs/a.txt"; with 15,
// "/home/.../a.txt"; with 14, "a.txt". A negative nMax means no limit.
CString AfxAbbreviateName(const CString& pathName, int nMax, BOOL bAtLeastName)
{
    const std::u16string& path = pathName.str();
    const size_t full = path.size();
    const size_t lastSlash = path.rfind(u'/');
    const std::u16string name = lastSlash == std::u16string::npos ? path : path.substr(lastSlash + 1);
    if (nMax < 0 || full <= static_cast<size_t>(nMax))
        return pathName;
    const size_t max = static_cast<size_t>(nMax);
    if (max < name.size())
        return bAtLeastName ? CString(name) : CString();

    // The part kept in front: the first folder, with the root before it.
    const size_t volume = path.find(u'/', path.starts_with(u'/') ? 1 : 0);
    // Needs a folder to leave out and room for the first folder, "/..." and "/name". This also
    // guarantees that the loop below stops at the last slash at the latest, so find never runs
    // past it.
    if (volume == std::u16string::npos || volume == lastSlash || max < volume + 4 + 1 + name.size())
        return CString(name);
    size_t rest = volume;
    while (volume + 4 + (full - rest) > max)
        rest = path.find(u'/', rest + 1);
    return CString(path.substr(0, volume) + u"/..." + path.substr(rest));
}
