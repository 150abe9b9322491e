/*
 * Exercises the recent file list in memory, the shortening of long paths for display, and the
 * list's trip through a settings file. The settings tests share a fixture that finds the file's
 * path and removes the file before and after each test. Some write through QSettings and read back
 * with a fresh list; others put raw text into the file to see what reading makes of damage.
 */
#include "platform/ui/CRecentFileList.h"
#include "platform/text/QtString.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A folder of the tests' own, with a name outside ASCII as the program's has.
constexpr const char16_t* kOrganization = u"平台测试的设置";

// The list holds four entries at most, and the pattern numbers its keys from File1.
CRecentFileList MakeList()
{
    return CRecentFileList(57616, u"Recent File List", u"File%d", 4);
}

std::vector<CString> Entries(const CRecentFileList& list)
{
    std::vector<CString> entries;
    for (int i = 0; i < list.GetCount(); ++i)
        entries.push_back(list[i]);
    return entries;
}

// Returned by value although QSettings cannot be copied: the object is built directly in the
// caller. Its destructor writes pending changes, which is why the tests close a scope around a
// write.
QSettings UserSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, ToQString(kOrganization), "Dapplix");
}

TEST(CRecentFileList, NewestFirstAndAtMostFour)
{
    CRecentFileList list = MakeList();
    list.Add(u"/d/one");
    EXPECT_EQ(Entries(list), std::vector<CString> { u"/d/one" });
    EXPECT_EQ(list.GetMenuText(0, nullptr), CString(u"&1 /d/one"));

    // With /d/one already listed these make five, so the oldest entry falls off the end.
    for (const char16_t* name : { u"/d/two", u"/d/three", u"/d/four", u"/d/five" })
        list.Add(name);
    EXPECT_EQ(Entries(list), (std::vector<CString> { u"/d/five", u"/d/four", u"/d/three", u"/d/two" }));
    EXPECT_EQ(list.GetMenuText(3, nullptr), CString(u"&4 /d/two"));

    // Adding a listed name moves it to the front instead of listing it twice.
    list.Add(u"/d/three");
    EXPECT_EQ(Entries(list), (std::vector<CString> { u"/d/three", u"/d/five", u"/d/four", u"/d/two" }));
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<CString> { u"/d/three", u"/d/four", u"/d/two" }));
}

TEST(CRecentFileList, MenuTextShowsFilesOfTheCurrentFolderByNameAndDoublesAmpersands)
{
    CRecentFileList list = MakeList();
    list.Add(u"/home/li/notes & ideas.txt");
    // A single & in a menu text marks the shortcut key, so one in a file name has to be doubled to
    // be shown.
    EXPECT_EQ(list.GetMenuText(0, u"/home/li"), CString(u"&1 notes && ideas.txt"));
    EXPECT_EQ(list.GetMenuText(0, u"/tmp"), CString(u"&1 /home/li/notes && ideas.txt"));
}

struct Shortening {
    const char16_t* path;
    const char16_t* shown;
    // Lets GoogleTest print the path instead of the raw bytes of the struct.
    friend void PrintTo(const Shortening& c, std::ostream* out) { *out << ToQString(c.path).toStdString(); }
};

class AbbreviateName : public testing::TestWithParam<Shortening> {};

TEST_P(AbbreviateName, KeepsAtMostThirtyCharacters)
{
    const CString shown = AfxAbbreviateName(GetParam().path, 30);
    EXPECT_EQ(shown, CString(GetParam().shown));
}

// The first folder stays, "..." replaces the folders after it, and as many trailing parts return
// as fit. /home/.../f/g/h/i/j/k/l/m.txt has 29 characters, and one more "/e" would make 31. If
// even the first folder, the dots and the file name are too long, the name stands alone, and it is
// kept whole even beyond the limit, as the one of 45 characters shows.
INSTANTIATE_TEST_SUITE_P(Paths, AbbreviateName,
    testing::Values(Shortening { u"/home/li/report.txt", u"/home/li/report.txt" },
        Shortening { u"/home/li/projects/dapplix/a.tx", u"/home/li/projects/dapplix/a.tx" }, // exactly 30
        Shortening { u"/home/user/documents/projects/report.txt", u"/home/.../projects/report.txt" },
        Shortening { u"/home/user/documents/projects/r.txt", u"/home/.../projects/r.txt" },
        Shortening { u"/home/a/b/c/d/e/f/g/h/i/j/k/l/m.txt", u"/home/.../f/g/h/i/j/k/l/m.txt" },
        Shortening { u"/home/一个很长很长很长的文件夹名字就在这里/结果.txt", u"/home/.../结果.txt" },
        Shortening { u"/verylongfoldername/another/x.txt", u"/verylongfoldername/.../x.txt" },
        Shortening { u"/averyveryveryverylongfolder/x.txt", u"x.txt" },
        Shortening { u"/home/li/a-file-name-longer-than-thirty-characters.txt",
            u"a-file-name-longer-than-thirty-characters.txt" },
        Shortening { u"/home/li/twenty-six-characters-long.txt", u"twenty-six-characters-long.txt" }),
    [](const testing::TestParamInfo<Shortening>& testCase) {
        // GoogleTest wants distinct test names of letters, digits and underscores, so a path
        // cannot serve as it is.
        return CaseName(ToQString(testCase.param.path).toStdString());
    });

TEST(AbbreviateName, WithoutAtLeastNameATooLongNameGivesNothing)
{
    EXPECT_TRUE(AfxAbbreviateName(u"/tmp/a-file-name-longer-than-thirty-characters", 30, FALSE).IsEmpty());
}

class RecentFileSettings : public testing::Test {
protected:
    void SetUp() override
    {
        fileName = UserSettings().fileName();
        // An interrupted run may have left its file behind.
        QFile::remove(fileName);
        // QFile does not create folders, and some tests write the file directly.
        QDir().mkpath(QFileInfo(fileName).path());
    }
    void TearDown() override { QFile::remove(fileName); }

    QString fileName;
};

TEST_F(RecentFileSettings, LiveInTheUsersSettingsFile)
{
    // Needs XDG_CONFIG_HOME to be set for the test run; otherwise the expected path lacks its
    // beginning.
    EXPECT_EQ(fileName, qEnvironmentVariable("XDG_CONFIG_HOME") + "/" + ToQString(kOrganization) + "/Dapplix.conf");
}

TEST_F(RecentFileSettings, RoundTrip)
{
    CRecentFileList written = MakeList();
    // The comma, equals sign and semicolon have a meaning in the INI format, so these names come
    // back intact only if they are quoted or escaped.
    for (const char16_t* name : { u"/tmp/a, b.txt", u"/tmp/文件 2", u"/tmp/c=d;e" })
        written.Add(name);
    {
        QSettings settings = UserSettings();
        written.WriteList(settings);
    }
    QSettings settings = UserSettings();
    EXPECT_EQ(settings.value("Recent File List/File1").toString(), "/tmp/c=d;e");
    CRecentFileList read = MakeList();
    read.ReadList(settings);
    EXPECT_EQ(Entries(read), Entries(written));
}

TEST_F(RecentFileSettings, AShorterListForgetsTheEntriesItNoLongerHas)
{
    CRecentFileList list = MakeList();
    list.Add(u"/tmp/one");
    list.Add(u"/tmp/two");
    {
        QSettings settings = UserSettings();
        list.WriteList(settings);
    }
    list.Remove(0);
    {
        QSettings settings = UserSettings();
        list.WriteList(settings);
    }
    QSettings settings = UserSettings();
    // The first write left /tmp/one under File2. The shorter write has to remove that key, not
    // merely stop at File1.
    EXPECT_FALSE(settings.contains("Recent File List/File2"));
    CRecentFileList read = MakeList();
    read.ReadList(settings);
    EXPECT_EQ(Entries(read), std::vector<CString> { u"/tmp/one" });
}

TEST_F(RecentFileSettings, ADamagedFileGivesAnEmptyListOrSkipsWhatIsDamaged)
{
    // Text that breaks the format empties the list, even after a good entry. Damage to single
    // entries costs just those: an empty value, a list of two strings, a relative path, or a path
    // with a zero character, which \0 stands for in the file.
    const struct {
        const char* contents;
        std::vector<CString> entries;
    } cases[] = {
        { "[Recent%20File%20List]\nFile1=/tmp/good\n\x01\x02\x03 no section [ ] = =\n\xff\xfe", {} },
        { "[Recent%20File%20List]\nFile1=/tmp/a\nFile2=\nFile3=\"x\", \"y\"\nFile4=/tmp/d\n",
            { u"/tmp/a", u"/tmp/d" } },
        { "", {} },
        { "[Recent%20File%20List]\nFile1=relative/path\nFile2=/tmp/b\nFile3=/tmp/\\0nul\n", { u"/tmp/b" } },
    };
    for (const auto& c : cases) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        QSettings settings = UserSettings();
        CRecentFileList list = MakeList();
        // Reading must replace the entry added here, also when the file yields nothing.
        list.Add(u"/tmp/before");
        list.ReadList(settings);
        EXPECT_EQ(Entries(list), c.entries) << c.contents;
    }
}

TEST_F(RecentFileSettings, AnEntryLongerThanThePathLimitIsDropped)
{
    // PATH_MAX counts the terminating zero, so the longest usable path has PATH_MAX - 1
    // characters: the slash and PATH_MAX - 2 letters. One more letter makes it too long.
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'a');
    const std::string tooLong = longest + "a";
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("[Recent%20File%20List]\nFile1=" + tooLong + "\nFile2=" + longest + "\nFile3=/tmp/c\n").c_str());
    file.close();
    QSettings settings = UserSettings();
    CRecentFileList list = MakeList();
    list.ReadList(settings);
    EXPECT_EQ(Entries(list), (std::vector<CString> { FromQString(QString::fromStdString(longest)), u"/tmp/c" }));
}

} // namespace
