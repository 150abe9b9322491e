// The application's per-user settings: the recent-file list and the preview's page count, kept in
// the native settings file of the organisation and the application's name. Qt writes that file
// whole (a temporary file, then a rename), as every other file of the program is written.
#include "platform/ui/CWinApp.h"

#include "platform/core/StandardIds.h"
#include "platform/text/QtString.h"
#include "platform/text/TerminalText.h"
#include "platform/ui/CRecentFileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's own settings are a few short lines; a file much bigger is not its.
constexpr qint64 kMaxSettingsBytes = 1 << 20;
constexpr int kLockWaitMs = 2000;

// Whether the text is what the program writes into its settings file: UTF-8 lines, each a
// [section], a key=value, a comment or empty.
bool IsSettingsText(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return false;
    for (const QString& untrimmed : text.split(u'\n')) {
        const QString line = untrimmed.trimmed();
        const bool understood = line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')
            || (line.startsWith(u'[') && line.endsWith(u']')) || (line.contains(u'=') && !line.startsWith(u'['));
        if (!understood)
            return false;
    }
    return true;
}

// A settings file that cannot be read is handled by QSettings' own status; one that can be read
// but is not the program's settings must not be rewritten, nor grown by what Qt made of it.
bool IsOwnSettingsFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (file.size() > kMaxSettingsBytes)
        return false;
    return IsSettingsText(file.readAll());
}

// Moves the file aside, never over another, so that the program starts with no settings and
// loses nothing; where it cannot be moved it stays and the settings are not saved.
bool MoveAside(const QString& fileName)
{
    const QString aside = fileName + ".unreadable";
    const QByteArray from = QFile::encodeName(fileName);
    const QByteArray to = QFile::encodeName(aside);
    const bool moved = renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    std::cerr << "dapplix: the settings file " << QuotedArgument(from.toStdString())
              << " does not hold the program's settings; "
              << (moved ? "moved it to " + QuotedArgument(to.toStdString()) + " and started without settings"
                        : "left it as it is and started without settings, which are not saved")
              << "\n";
    return moved;
}

// The preview shows one page or two; anything else stored there counts as not chosen (0).
UINT PreviewPagesOf(const QVariant& value)
{
    bool ok = false;
    const qlonglong pages = value.toString().toLongLong(&ok);
    return ok && pages >= 1 && pages <= 2 ? static_cast<UINT>(pages) : 0;
}

std::vector<CString> Entries(const CRecentFileList& list)
{
    std::vector<CString> entries;
    for (int i = 0; i < list.GetCount(); ++i)
        entries.push_back(list[i]);
    return entries;
}

int IndexOf(const CRecentFileList& list, const CString& name)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list[i] == name)
            return i;
    return -1;
}

// Qt waits for the settings file's lock until it is half a minute old, even when its holder
// (on another host, or a process that merely has its number) will never let it go: wait a
// moment, then save nothing and say so.
bool SettingsCanBeLocked(const QString& fileName)
{
    QLockFile lock(fileName + ".lock");
    if (lock.tryLock(kLockWaitMs) || lock.error() != QLockFile::LockFailedError)
        return true;
    qint64 pid = 0;
    QString host;
    QString application;
    lock.getLockInfo(&pid, &host, &application);
    std::cerr << "dapplix: the settings were not saved: "
              << QuotedArgument(QFile::encodeName(fileName + ".lock").toStdString()) << " is held by process " << pid
              << " on " << TerminalLine(host.isEmpty() ? QStringLiteral("this host") : host) << "\n";
    return false;
}

// Why the settings file cannot be written where it belongs, in the system's words.
std::string WhyNotWritten(const QString& fileName)
{
    const std::filesystem::path folder = QFile::encodeName(QFileInfo(fileName).path()).toStdString();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && access(folder.c_str(), W_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    return error ? error.message() : "the file could not be written";
}

} // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    const bool usable = IsOwnSettingsFile(profile->fileName()) || MoveAside(profile->fileName());
    if (!usable)
        m_bSaveProfile = FALSE;
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            ID_FILE_MRU_FILE1, u"Recent File List", u"File%d", static_cast<int>(nMaxMRU));
        if (usable)
            m_pRecentFileList->ReadList(*profile);
        m_recentFilesAsRead = Entries(*m_pRecentFileList);
    }
    const QVariant pages = usable ? profile->value("Settings/PreviewPages") : QVariant();
    m_nNumPreviewPages = profile->status() == QSettings::NoError ? PreviewPagesOf(pages) : 0;
}

// What cannot be written is left as it was: the settings never stop the program.
void CWinApp::SaveStdProfileSettings()
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    if (profile->status() != QSettings::NoError || !SettingsCanBeLocked(profile->fileName()))
        return;
    if (m_pRecentFileList) {
        // Files that another instance listed since this one started stay, after this one's.
        profile->sync();
        CRecentFileList merged(*m_pRecentFileList);
        merged.ReadList(*profile);
        for (const CString& name : Entries(merged))
            if (std::ranges::find(m_recentFilesAsRead, name) != m_recentFilesAsRead.end())
                merged.Remove(IndexOf(merged, name));
        for (int i = m_pRecentFileList->GetCount() - 1; i >= 0; --i)
            merged.Add((*m_pRecentFileList)[i]);
        merged.WriteList(*profile);
    }
    if (m_nNumPreviewPages != 0)
        profile->setValue("Settings/PreviewPages", m_nNumPreviewPages);
    profile->sync();
    if (profile->status() != QSettings::NoError)
        std::cerr << "dapplix: the settings were not saved: "
                  << QuotedArgument(QFile::encodeName(profile->fileName()).toStdString()) << ": "
                  << WhyNotWritten(profile->fileName()) << "\n";
}

std::unique_ptr<QSettings> CWinApp::OpenProfile() const
{
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, ToQString(m_strRegistryKey), ToQString(m_strAppName));
}

BOOL CWinApp::Unregister(CString& strReport)
{
    m_bSaveProfile = FALSE;
    const QString fileName = OpenProfile()->fileName();
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    // A settings folder that is not a folder holds no settings either.
    if (lstat(name.constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        strReport = u"The program had no settings to remove.";
        return TRUE;
    }
    if (unlink(name.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        strReport = FromQString(QStringLiteral("Not all of the program's settings were removed: %1 could not be "
                                               "deleted (%2).")
                                    .arg(fileName, reason));
        return FALSE;
    }
    QDir().rmdir(QFileInfo(fileName).path());
    strReport = u"The program's settings have been removed and its settings file was deleted.";
    return TRUE;
}
