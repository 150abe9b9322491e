#include "export/DrawingRun.h"
#include "cli/CommandLine.h"
#include "engine/Demonstrations.h"
#include "engine/SweepSummary.h"
#include "engine/Tasks.h"
#include "export/PictureExport.h"
#include "render/CDapplixView.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <streambuf>

namespace {

using testing::HasSubstr;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The line as `dapplix` reads it, with the run that draws in this process.
int RunLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return RunLongOptions(
        args, out, err, [&out, &err](const HeadlessOptions& options) { return RunDrawing(options, out, err); });
}

Outcome RunDapplix(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunLine(args, out, err);
    return { status, out.str(), err.str() };
}

TEST(DrawingRun, DistributionWithSeedZero)
{
    const Outcome o = RunDapplix({ "--run", "random", "--seed", "0", "--json" });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out.rfind("{\"mode\":1,\"caption\":\"随机序列的分布情况：\",\"maxCount\":73,"
                          "\"data\":[56,57,63,33,50,46,46,50,37,57,",
                  0),
        0u)
        << o.out;
    // 180.64 and 0.82030955718... computed independently: 9032 / 50 and the closed form of the tail.
    EXPECT_TRUE(std::regex_search(o.out,
        std::regex(R"(\],"seeds":\[0\],"statistics":\{"chiSquare":180\.64,)"
                   R"("degreesOfFreedom":199,"pValue":0\.82030955718\d*,"expectedPerBucket":50,)"
                   R"("periodShare":0\.0005960464477539062\}\}\n$)")))
        << o.out;
}

TEST(DrawingRun, ColouringStatisticsWithTheWorkedSeeds)
{
    struct Case {
        const char* seed;
        const char* statistics;
    };
    for (const Case c : { Case { "0", ",10219,1,3," }, Case { "1497635", ",10236,1,4," } }) {
        const Outcome o = RunDapplix({ "--run", "lasvegas", "--seed", c.seed, "--json" });
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_THAT(o.out, HasSubstr(c.statistics));
        EXPECT_THAT(o.out, HasSubstr("\"mode\":2,\"caption\":\"利用拉斯维加斯随机算法的着色情况(最后一次的情况)：\""));
    }
}

TEST(DrawingRun, BothCommandsInOrderKeepTheScaleAndClearTheTail)
{
    const Outcome o = RunDapplix({ "--run", "random", "--run", "lasvegas", "--seed", "0", "--json" });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_THAT(o.out, HasSubstr("\"mode\":2,"));
    EXPECT_THAT(o.out, HasSubstr("\"maxCount\":73,"));
    std::string tail = ",10219,1,3";
    for (int i = 103; i < 200; ++i)
        tail += ",0";
    EXPECT_THAT(o.out, HasSubstr(tail + "],\"seeds\":[0,0],\"statistics\":{\"averageAttempts\":1.0219,")) << o.out;
}

TEST(DrawingRun, WithoutCommandsPrintsTheResetDocument)
{
    const Outcome o = RunDapplix({ "--json" });
    ASSERT_EQ(o.status, 0);
    std::string zeros = "0";
    for (int i = 1; i < 200; ++i)
        zeros += ",0";
    EXPECT_EQ(o.out,
        "{\"mode\":0,\"caption\":\"请在任务菜单中选择演示\",\"maxCount\":1,\"data\":[" + zeros
            + "],\"seeds\":[],\"statistics\":{}}\n");
}

TEST(DrawingRun, WithoutSeedEveryCommandReadsTheClock)
{
    const auto before = static_cast<std::uint64_t>(std::time(nullptr));
    const Outcome o = RunDapplix({ "--run", "random", "--run", "random", "--json" });
    const auto after = static_cast<std::uint64_t>(std::time(nullptr));
    ASSERT_EQ(o.status, 0);
    const size_t at = o.out.find("\"seeds\":[") + 9;
    const std::uint64_t first = std::stoull(o.out.substr(at));
    EXPECT_GE(first, before);
    EXPECT_LE(first, after);
    EXPECT_THAT(o.out, HasSubstr(","));
}

TEST(DrawingRun, BadLineWritesOneErrorLineAndNothingElse)
{
    const Outcome o = RunDapplix({ "--run", "random", "--seed", "-4", "--json" });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
        "dapplix: --seed: '-4' is not a decimal integer N or a range A..B with A <= B, each from 0 to "
        "18446744073709551615\n");
}

// Each seed of a range prints the line that a run with that seed alone prints, in seed order.
TEST(DrawingRun, RangeLinesAreTheSingleRunsInOrder)
{
    const Outcome o = RunDapplix({ "--run", "random", "--run", "lasvegas", "--seed", "4..7", "--json" });
    ASSERT_EQ(o.status, 0) << o.err;
    std::string expected;
    for (const char* seed : { "4", "5", "6", "7" })
        expected += RunDapplix({ "--run", "random", "--run", "lasvegas", "--seed", seed, "--json" }).out;
    EXPECT_EQ(o.out, expected);
    EXPECT_EQ(std::ranges::count(o.out, '\n'), 4);
}

TEST(DrawingRun, AnyNumberOfThreadsGivesTheSameOutput)
{
    for (const char* what : { "--json", "--summary" }) {
        const std::vector<std::string> args = { "--run", "random", "--seed", "1000..1300", what, "--jobs" };
        std::vector<std::string> oneThread = args, threeThreads = args, manyThreads = args;
        oneThread.push_back("1");
        threeThreads.push_back("3");
        manyThreads.push_back("64");
        const Outcome one = RunDapplix(oneThread);
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(RunDapplix(threeThreads).out, one.out) << what;
        EXPECT_EQ(RunDapplix(manyThreads).out, one.out) << what;
    }
}

// A range of one seed summarises that seed: its own chi-square, and the fewest and most attempts of
// its colourings (the worked seed 0: chi-square 180.64, attempts 1 to 3, z 1.52...).
// The one seed's p-value, 0.82, lies in the bin from 0.80; its z, 1.52, in the bin from 1.34.
TEST(DrawingRun, SummaryOfOneSeedIsThatSeed)
{
    const Outcome o = RunDapplix({ "--run", "random", "--run", "lasvegas", "--seed", "0..0", "--summary" });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(std::regex_match(o.out,
        std::regex(R"(\{"first":0,"last":0,"distribution":\{"seeds":1,"ksStatistic":0\.82030955718\d*,)"
                   R"("ksPValue":0\.35938088\d*,"shareBelow1Percent":0,"shareBelow5Percent":0,"meanChiSquare":180\.64,)"
                   R"("expectedChiSquare":199,"pValueShares":\[(0,){16}1(,0){3}\]\},)"
                   R"("lasVegas":\{"seeds":1,"meanZ":1\.5204084707\d*,)"
                   R"("standardDeviationZ":0,"shareAbsZOver196":0,"fewestAttempts":1,"mostAttempts":3,)"
                   R"("zBins":\{"edges":\[[^\]]*\],"shares":\[(0,){19}1(,0){8}\],"normalShares":\[[^\]]*\]\}\}\}\n)")))
        << o.out;
}

// Every demonstration summarises a range with a part of its own, or says in one line that it has
// none: a summary of the range's ends alone would report a failure as success.
TEST(DrawingRun, EveryDemonstrationsSummaryHasItsPartOrIsRefused)
{
    for (const Task& task : Tasks()) {
        if (task.runName.empty())
            continue;
        const std::string name(task.runName);
        const Outcome o = RunDapplix({ "--run", name, "--seed", "0..3", "--summary" });
        if (task.summary) {
            EXPECT_EQ(o.status, 0) << name << ": " << o.err;
            EXPECT_TRUE(o.out.starts_with("{\"first\":0,\"last\":3,\"")) << name << ": " << o.out;
        } else {
            EXPECT_EQ(o.status, 2) << name;
            EXPECT_EQ(o.out, "") << name;
            EXPECT_EQ(o.err, "dapplix: --summary: --run " + name + " has no summary of a range of seeds\n");
        }
    }
}

TEST(DrawingRun, HelpAndVersion)
{
    EXPECT_EQ(RunDapplix({ "--version" }).out, "Dapplix " DAPPLIX_PROJECT_VERSION "\n");
    const Outcome help = RunDapplix({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--seed N"));
}

class Exports : public testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }
    QImage Picture(const char* name) const { return QImage(QString::fromStdString(Path(name))); }
    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir folder;
};

// Each export shows the picture as it stands after the commands before it, the same pixels as a run
// that ends there.
TEST_F(Exports, EachExportShowsThePictureAtItsPlace)
{
    const Outcome o = RunDapplix({ "--export", Path("empty.png"), "--run", "random", "--seed", "7", "--export",
        Path("random.png"), "--run", "lasvegas", "--export", Path("both.png"), "--size", "160x120", "--json" });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(std::ranges::count(o.out, '\n'), 1) << o.out;
    EXPECT_THAT(o.out, HasSubstr("\"mode\":2,"));

    const struct {
        const char* name;
        std::vector<std::string> runs;
    } alone[] = {
        { "empty.png", {} },
        { "random.png", { "--run", "random" } },
        { "both.png", { "--run", "random", "--run", "lasvegas" } },
    };
    for (const auto& picture : alone) {
        std::vector<std::string> args = picture.runs;
        if (!args.empty())
            args.insert(args.end(), { "--seed", "7" });
        args.insert(args.end(), { "--export", Path("alone.png"), "--size", "160x120" });
        ASSERT_EQ(RunDapplix(args).status, 0) << picture.name;
        EXPECT_EQ(Picture(picture.name), Picture("alone.png")) << picture.name;
        EXPECT_EQ(Picture(picture.name).size(), QSize(160, 120)) << picture.name;
    }
    EXPECT_NE(Picture("empty.png"), Picture("random.png"));
    EXPECT_NE(Picture("random.png"), Picture("both.png"));
}

// --lcg reaches the lattice's document in the command and in the window program it starts for an
// export: RANDU's triples lie on 15 planes, 118 the square of its shortest dual vector.
TEST_F(Exports, AnotherGeneratorMakesTheLatticesFiguresAndPicture)
{
    const std::string randu = "{\"t\":3,\"nuSquared\":118,\"nu\":10.862780491200215,";
    const Outcome alone = RunDapplix({ "--run", "lattice", "--lcg", "65539,0,2^31", "--seed", "1", "--json" });
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_THAT(alone.out, HasSubstr("\"generator\":{\"multiplier\":65539,\"increment\":0,\"modulus\":2147483648}"));
    EXPECT_THAT(alone.out, HasSubstr(randu));

    const Outcome drawn = RunDapplix(
        { "--run", "lattice", "--lcg", "65539,0,2^31", "--seed", "1", "--export", Path("randu.png"), "--json" });
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_THAT(drawn.out, HasSubstr(randu));
    ASSERT_EQ(RunDapplix({ "--run", "lattice", "--seed", "1", "--export", Path("own.png") }).status, 0);
    EXPECT_EQ(Picture("randu.png").size(), QSize(800, 600));
    EXPECT_NE(Picture("randu.png"), Picture("own.png"));
}

// A failed export stops the run: the pictures written before it stay, nothing is left at its name,
// nothing after it runs and no JSON is printed.
TEST_F(Exports, AFailedExportKeepsTheEarlierPicturesAndStopsTheRun)
{
    const Outcome o = RunDapplix({ "--run", "random", "--export", Path("first.png"), "--run", "lasvegas", "--export",
        Path("missing/second.pdf"), "--export", Path("third.png"), "--json" });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_THAT(o.err, HasSubstr("missing"));
    EXPECT_EQ(std::ranges::count(o.err, '\n'), 1) << o.err;
    EXPECT_EQ(Entries(), QStringList { "first.png" });
    EXPECT_EQ(Picture("first.png").size(), QSize(800, 600));
}

// A range writes one picture per seed, each the picture of a run with that seed alone.
TEST_F(Exports, ARangeWritesOnePicturePerSeed)
{
    const Outcome o = RunDapplix(
        { "--run", "random", "--seed", "3..5", "--export", Path("random-{seed}.png"), "--size", "40x30", "--json" });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(std::ranges::count(o.out, '\n'), 3);
    EXPECT_EQ(Entries(), (QStringList { "random-3.png", "random-4.png", "random-5.png" }));
    ASSERT_EQ(
        RunDapplix({ "--run", "random", "--seed", "4", "--export", Path("alone.png"), "--size", "40x30" }).status, 0);
    EXPECT_EQ(Picture("random-4.png"), Picture("alone.png"));
    EXPECT_NE(Picture("random-3.png"), Picture("alone.png"));
}

// A failed export in a range stops it there: the seeds before it keep their pictures and lines.
TEST_F(Exports, AFailedExportStopsTheRangeAfterWholeSeeds)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("3"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("4"));
    const Outcome o = RunDapplix(
        { "--run", "random", "--seed", "3..6", "--export", Path("{seed}/r.png"), "--size", "40x30", "--json" });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, RunDapplix({ "--run", "random", "--seed", "3..4", "--json" }).out);
    EXPECT_THAT(o.err, HasSubstr(Path("5/r.png")));
    EXPECT_EQ(std::ranges::count(o.err, '\n'), 1) << o.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("4/r.png"))));
}

// A summary's export draws the range's verdict, once, after the seeds, which keep their threads: the
// picture of a document showing the summary of those seeds, at the size and scale asked; the JSON
// stays as it is.
TEST_F(Exports, ASummaryDrawsItsVerdict)
{
    const std::vector<std::string> range
        = { "--run", "random", "--run", "lasvegas", "--seed", "0..99", "--summary", "--jobs", "8" };
    std::vector<std::string> args = range;
    args.insert(args.end(), { "--export", Path("verdict.png"), "--export", Path("verdict.pdf"), "--size", "400x300" });
    const Outcome o = RunDapplix(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, RunDapplix(range).out);
    EXPECT_EQ(Entries(), (QStringList { "verdict.pdf", "verdict.png" }));
    QFile pdf(QString::fromStdString(Path("verdict.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    SweepSummary summary;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        summary.AddDistribution(CountDistribution(seed));
        const LasVegasOutcome colouring = ColourByLasVegas(seed);
        summary.AddLasVegas(colouring.total, colouring.fewest, colouring.most);
    }
    CDapplixDoc doc;
    CDapplixView view;
    doc.OnNewDocument();
    doc.AddView(&view);
    doc.ShowVerdict(summary, 0, 99);
    ASSERT_TRUE(ExportPicture(view, Path("expected.png"), 400, 300).Succeeded());
    doc.RemoveView(&view);
    EXPECT_EQ(Picture("verdict.png").size(), QSize(400, 300));
    EXPECT_EQ(Picture("verdict.png"), Picture("expected.png"));

    // The whole period, walked over the cycle, on two threads.
    const std::vector<std::string> period = { "--run", "random", "--seed", "0..16777215", "--summary", "--jobs", "2" };
    args = period;
    args.insert(args.end(), { "--export", Path("scaled.png"), "--size", "400x300", "--scale", "2" });
    const Outcome walked = RunDapplix(args);
    ASSERT_EQ(walked.status, 0) << walked.err;
    EXPECT_EQ(walked.out, RunDapplix(period).out);
    EXPECT_EQ(Picture("scaled.png").size(), QSize(800, 600));
}

// A summary's picture has no seed of its own to name it after.
TEST_F(Exports, ASummaryRefusesASeedInThePictureName)
{
    const Outcome o
        = RunDapplix({ "--run", "random", "--seed", "0..9", "--summary", "--export", Path("v-{seed}.png") });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_THAT(o.err, HasSubstr("one picture of the whole range"));
    EXPECT_TRUE(Entries().isEmpty());
}

// A stream that takes nothing: a full disk, or a closed standard output.
class RefusingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(DrawingRun, OutputThatCannotBeWrittenIsAnError)
{
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--json" },
             std::vector<std::string> { "--help" }, std::vector<std::string> { "--version" } }) {
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(RunLine(args, out, err), 2) << args.front();
        EXPECT_TRUE(err.str().starts_with("dapplix: cannot write to standard output")) << err.str();
        EXPECT_EQ(std::ranges::count(err.str(), '\n'), 1) << err.str();
    }
}

} // namespace
