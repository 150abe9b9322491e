#include "platform/ui/CWinApp.h"
#include "platform/gdi/QtString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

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
        app.SetRegistryKey(u"应用程序向导生成的本地应用程序");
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

} // namespace
