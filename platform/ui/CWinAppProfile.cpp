// The application's per-user settings: the recent-file list and the preview's page count, kept in
// the native settings file of the organisation and the application's name. Qt writes that file
// whole (a temporary file, then a rename), as every other file of the program is written.
#include "platform/ui/CWinApp.h"

#include "platform/core/StandardIds.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/CRecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The preview shows one page or two; anything else stored there counts as not chosen (0).
UINT PreviewPagesOf(const QVariant& value)
{
    bool ok = false;
    const qlonglong pages = value.toString().toLongLong(&ok);
    return ok && pages >= 1 && pages <= 2 ? static_cast<UINT>(pages) : 0;
}

} // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            ID_FILE_MRU_FILE1, u"Recent File List", u"File%d", static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList(*profile);
    }
    const QVariant pages = profile->value("Settings/PreviewPages");
    m_nNumPreviewPages = profile->status() == QSettings::NoError ? PreviewPagesOf(pages) : 0;
}

// What cannot be written is left as it was: the settings never stop the program.
void CWinApp::SaveStdProfileSettings()
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    if (profile->status() != QSettings::NoError)
        return;
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*profile);
    if (m_nNumPreviewPages != 0)
        profile->setValue("Settings/PreviewPages", m_nNumPreviewPages);
    profile->sync();
}

std::unique_ptr<QSettings> CWinApp::OpenProfile() const
{
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, ToQString(m_strRegistryKey), ToQString(m_strAppName));
}

BOOL CWinApp::Unregister()
{
    m_bSaveProfile = FALSE;
    const QString fileName = OpenProfile()->fileName();
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
        return FALSE;
    QDir().rmdir(QFileInfo(fileName).path());
    return TRUE;
}
