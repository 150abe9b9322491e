#include "platform/ui/CWinApp.h"
#include "platform/text/QtString.h"
#include "platform/ui/CRecentFileList.h"
#include "tests/support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// A folder of the tests' own, with a name outside ASCII as the program's has.
constexpr const char16_t* kSettingsFolder = u"平台测试的设置";

// Each case has its own settings file: Qt keeps a file it read and may miss a rewrite of the same size.
TEST(CWinAppProfile, PreviewPagesOutsideOneAndTwoReadAsNotChosen)
{
    const struct {
        const char* stored;
        UINT pages;
    } cases[] = {
        { "1", 1 },
        { "2", 2 },
        { "0", 0 },
        { "3", 0 },
        { "-1", 0 },
        { "4294967297", 0 },
        { "4294967298", 0 },
        { "18446744073709551618", 0 },
        { "two", 0 },
        { "1.5", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        CWinApp app(CString(u"PreviewPages ") + FromQString(QString::fromLatin1(c.stored)));
        app.SetRegistryKey(kSettingsFolder);
        const QString fileName = app.OpenProfile()->fileName();
        QDir().mkpath(QFileInfo(fileName).path());
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Settings]\nPreviewPages=") + c.stored + "\n");
        file.close();
        app.LoadStdProfileSettings(4);
        EXPECT_EQ(app.m_nNumPreviewPages, c.pages) << c.stored;
        QFile::remove(fileName);
    }
}

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two windows: the one that ends last keeps the files the other listed meanwhile, after its own.
TEST(CWinAppProfile, SavingKeepsTheRecentFilesAnotherInstanceListedMeanwhile)
{
    CWinApp app(u"Two windows");
    app.SetRegistryKey(kSettingsFolder);
    const QString fileName = app.OpenProfile()->fileName();
    WriteFile(fileName, "[Recent%20File%20List]\nFile1=/tmp/a\nFile2=/tmp/gone\n");
    app.LoadStdProfileSettings(4);
    app.m_pRecentFileList->Remove(1); // this window dropped /tmp/gone
    app.m_pRecentFileList->Add(u"/tmp/x");
    WriteFile(fileName, "[Recent%20File%20List]\nFile1=/tmp/the-other-one\nFile2=/tmp/a\nFile3=/tmp/gone\n");

    app.SaveStdProfileSettings();
    EXPECT_EQ(ReadFile(fileName), "[Recent%20File%20List]\nFile1=/tmp/x\nFile2=/tmp/a\nFile3=/tmp/the-other-one\n");
    QFile::remove(fileName);
}

} // namespace
