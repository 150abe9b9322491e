// The resource script writes ids by name, and a script that cannot be used says why and where.
#include "platform/ui/ResourceScript.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/PrintQtValues.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test writes a small JSON script into its own temporary folder, loads it with
// ResourceScript, and checks either the resources read back by number or the exact error text.
// Before that, the fixture registers one test id, so the scripts can use a name of their own
// beside the platform's. The broken scripts share one parameterised test that runs once for each
// row of a table.
constexpr UINT kOwnResource = 300;
constexpr ResourceId kOwnIds[] = { { "IDR_OWN", kOwnResource } };

class ResourceScriptTest : public testing::Test {
protected:
    // Must run before a script is constructed, since the scripts name IDR_OWN. It runs again for
    // each test, and nothing here takes the id back.
    void SetUp() override { ResourceScript::AddIds(kOwnIds); }

    // A script file with these contents; its path.
    std::string Write(const char* contents)
    {
        QFile file(folder.filePath("script.json"));
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // The file closes, and so flushes, as it leaves scope; the script therefore reads complete
        // contents. A second call in one test would overwrite the first script.
        return file.fileName().toStdString();
    }

    // Removed with its contents when the fixture is destroyed; every test gets a new one.
    QTemporaryDir folder;
};

TEST_F(ResourceScriptTest, ReadsEveryIdByItsName)
{
    // IDR_OWN keys all five sections at once, so each lookup below must find its own kind of
    // resource under the same number, 300.
    const ResourceScript script(QString::fromStdString(Write(R"json({
 "strings": { "ID_FILE_NEW": "New", "IDR_OWN": "Own" },
 "menus": { "IDR_OWN": [ { "text": "File", "items": [ { "id": "ID_FILE_NEW", "text": "New" }, { "separator": true } ] } ] },
 "accelerators": { "IDR_OWN": [ { "key": "N", "ctrl": true, "id": "ID_FILE_NEW" } ] },
 "toolbars": { "IDR_OWN": { "width": 16, "height": 15, "items": [ "ID_FILE_NEW", "ID_SEPARATOR", "ID_APP_ABOUT" ] } },
 "dialogs": { "IDR_OWN": { "controls": [ { "kind": "icon", "id": "IDC_STATIC", "icon": "IDR_OWN" },
                                         { "kind": "defpushbutton", "id": "IDOK", "text": "OK" } ] } }
})json")));
    EXPECT_EQ(ErrorOrNone(script.Loaded()), "");
    EXPECT_EQ(script.String(ID_FILE_NEW), "New");
    EXPECT_EQ(script.String(kOwnResource), "Own");
    EXPECT_EQ(script.Menu(kOwnResource).value().at(0).items.at(0).nID, ID_FILE_NEW);
    EXPECT_EQ(script.Accelerators(kOwnResource).value().at(0).nID, ID_FILE_NEW);
    // The separator keeps its place in the list as an id like the others, and order counts.
    EXPECT_EQ(
        script.ToolBar(kOwnResource).value().items, (std::vector<UINT> { ID_FILE_NEW, ID_SEPARATOR, ID_APP_ABOUT }));
    const DialogResource dialog = script.Dialog(kOwnResource).value();
    EXPECT_EQ(dialog.controls.at(0).nID, IDC_STATIC);
    EXPECT_EQ(dialog.controls.at(0).nIcon, kOwnResource);
    EXPECT_EQ(dialog.controls.at(1).nID, static_cast<int>(IDOK));
}

// The items the program gives stand where the script's "insert" names them, in their order; a name
// the program gave nothing for stands for no item.
TEST_F(ResourceScriptTest, MenuItemsTheProgramGivesStandWhereTheScriptInsertsThem)
{
    ResourceScript::AddMenuItems("own items",
        { { .nID = ID_FILE_OPEN, .text = "Open", .bGrayed = false, .bSeparator = false },
            { .nID = 0, .text = {}, .bGrayed = false, .bSeparator = true } });
    const ResourceScript script(QString::fromStdString(Write(R"json({
 "menus": { "IDR_OWN": [ { "text": "File", "items": [ { "id": "ID_FILE_NEW", "text": "New" }, { "insert": "own items" },
                                                      { "insert": "nobody's" }, { "id": "ID_APP_EXIT", "text": "Exit" } ] } ] }
})json")));
    ASSERT_EQ(ErrorOrNone(script.Loaded()), "");
    // Copied, because at() gives a reference into what Menu returned, which may not outlive the
    // statement.
    const std::vector<MenuItemResource> items = script.Menu(kOwnResource).value().at(0).items;
    std::vector<std::pair<UINT, QString>> seen;
    // A separator becomes "-", so the expected { 0, "-" } checks its flag and not just its id of
    // 0.
    for (const MenuItemResource& item : items)
        seen.emplace_back(item.nID, item.bSeparator ? QString("-") : item.text);
    EXPECT_EQ(seen,
        (std::vector<std::pair<UINT, QString>> {
            { ID_FILE_NEW, "New" }, { ID_FILE_OPEN, "Open" }, { 0, "-" }, { ID_APP_EXIT, "Exit" } }));
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct BrokenScript {
    const char* name;
    const char* contents;
    const char* error; // after the path
};

// GoogleTest finds this by argument-dependent lookup and shows the short name where it would print
// the parameter.
void PrintTo(const BrokenScript& script, std::ostream* os)
{
    *os << script.name;
}

// WithParamInterface, not TestWithParam, which would bring in a second testing::Test base.
class BrokenScriptTest : public ResourceScriptTest, public testing::WithParamInterface<BrokenScript> {};

TEST_P(BrokenScriptTest, SaysWhyAndHoldsNoResources)
{
    const std::string path = Write(GetParam().contents);
    const ResourceScript script(QString::fromStdString(path));
    EXPECT_EQ(ErrorOrNone(script.Loaded()), path + ": " + GetParam().error);
    // One bad entry costs the whole script: in UnknownCommand the menu's own name is valid, yet
    // the menu is absent.
    EXPECT_FALSE(script.Menu(kOwnResource));
}

// Offsets count characters consumed: in MissingComma the quote opening "menus" is the 17th
// character, and CutShort ends after 25.
INSTANTIATE_TEST_SUITE_P(Scripts, BrokenScriptTest,
    testing::Values(BrokenScript { "MissingComma", R"({ "strings": {} "menus": { "IDR_OWN": [] } })",
                        "at offset 17: unterminated object" },
        BrokenScript { "CutShort", R"({ "menus": { "IDR_OWN": [)", "at offset 25: unterminated array" },
        BrokenScript { "NumberForAName", R"({ "menus": { "128": [] } })", "'128' is not the name of an id" },
        BrokenScript { "UnknownCommand",
            R"({ "menus": { "IDR_OWN": [ { "text": "File", "items": [ { "id": "ID_FILE_NOTHING" } ] } ] } })",
            "'ID_FILE_NOTHING' is not the name of an id" }),
    [](const testing::TestParamInfo<BrokenScript>& script) { return std::string(script.param.name); });

TEST_F(ResourceScriptTest, MissingFileSaysSo)
{
    // Only the path is formed; no file is created there.
    const std::string path = folder.filePath("none.json").toStdString();
    EXPECT_EQ(ErrorOrNone(ResourceScript(QString::fromStdString(path)).Loaded()), path + ": No such file or directory");
}

} // namespace
