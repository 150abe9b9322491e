/*
 * Checks that opening and saving a file leave the document's result alone. Each test runs a task
 * to get a picture, takes a Snapshot, opens or saves, and compares a second Snapshot with the
 * first. The files live in a temporary folder that SetUp makes and TearDown removes.
 */
#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"
#include "platform/core/StandardIds.h"
#include "tests/support/PrintCString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds copies, so later changes to the document do not reach it; the defaulted comparison covers
// all four members.
struct Snapshot {
    explicit Snapshot(const CDapplixDoc& doc) : caption(doc.Caption()), mode(doc.Mode()), maxCount(doc.MaxCount())
    {
        std::copy(std::begin(doc.Data()), std::end(doc.Data()), data.begin());
    }
    bool operator==(const Snapshot&) const = default;

    CString caption;
    int mode;
    int maxCount;
    std::array<int, CDapplixDoc::kDataSize> data;
};

// GoogleTest calls this when a comparison fails, so the message shows the values instead of raw
// bytes.
void PrintTo(const Snapshot& snapshot, std::ostream* out)
{
    *out << "{ caption ";
    PrintTo(snapshot.caption, out);
    *out << ", mode " << snapshot.mode << ", scale " << snapshot.maxCount << ", data";
    for (const int value : snapshot.data)
        *out << ' ' << value;
    *out << " }";
}

class DapplixDocFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("dapplix-engine-files-" + std::to_string(getpid()));
        fs::create_directories(folder);
        document.SetClock([] { return 1234; });
        document.OnNewDocument();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    CDapplixDoc document;
};

TEST_F(DapplixDocFiles, OpenKeepsTheResultOnScreen)
{
    for (const UINT command : { ID_TASK_RANDOM_TEST, ID_TASK_LASVEGAS }) {
        ASSERT_TRUE(document.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
        const Snapshot before(document);
        for (const char* bytes : { "", "some bytes\n" }) {
            const fs::path file = folder / "input.txt";
            // The temporary stream closes at the end of the statement, so the bytes are in the
            // file before the document opens it.
            std::ofstream(file) << bytes;
            ASSERT_TRUE(document.OnOpenDocument(CString(file.u16string())));
            EXPECT_EQ(Snapshot(document), before);
        }
    }
}

TEST_F(DapplixDocFiles, SaveWritesAnEmptyFileAndChangesNoMember)
{
    ASSERT_TRUE(document.OnCmdMsg(ID_TASK_RANDOM_TEST, CN_COMMAND, nullptr, nullptr));
    const Snapshot before(document);
    const fs::path file = folder / "saved.dpx";
    ASSERT_TRUE(document.DoSave(CString(file.u16string())));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(Snapshot(document), before);
    EXPECT_EQ(document.GetTitle(), CString(u"saved.dpx"));
}

} // namespace
