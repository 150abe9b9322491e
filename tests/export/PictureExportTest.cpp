/*
 * Exports a document's picture through a view and reads back what landed on disk, as PNG or PDF by
 * the name's ending. A fixed clock gives each drawn task a known seed, so the tests can name exact
 * pixels. The plain tests check format, size, scale and content, and the fixture's tests check
 * what happens to names, modes, links and old files. Several tests list the folder afterwards,
 * because an export must leave nothing beside the picture it was asked for.
 */
#include "export/PictureExport.h"
#include "engine/CDapplixDoc.h"
#include "render/CDapplixView.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/FileAttributes.h"
#include "tests/support/PrintHeadless.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/mount.h>

namespace {

using testing::HasSubstr;

// The ending counts in any mix of cases, and only after a name: ".png" is a name with no ending
// and "png" has no dot, so both give None, as the unknown "a.jpg" does.
TEST(PictureExport, FormatFromTheEnding)
{
    EXPECT_EQ(PictureFormatOf("a.png"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("a.PnG"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("dir/a.pdf"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("a.PDF"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("a.jpg"), PictureFormat::None);
    EXPECT_EQ(PictureFormatOf(".png"), PictureFormat::None);
    EXPECT_EQ(PictureFormatOf("png"), PictureFormat::None);
}

TEST(PictureExport, PngHoldsTheExactPixelsOpaque)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    // The clock is set before the task runs because the task takes its seed from it; 0 makes the
    // two corner colours below repeatable.
    doc.SetClock([] { return std::uint64_t { 0 }; });
    doc.OnNewDocument();
    doc.OnTaskRandomTest();
    CDapplixView view;
    doc.AddView(&view);
    const std::string path = QDir(folder.path()).filePath("a.png").toStdString();
    ASSERT_EQ(ErrorOrNone(ExportPicture(view, path, 123, 145)), "");
    const QImage image(QString::fromStdString(path));
    EXPECT_EQ(image.size(), QSize(123, 145));
    EXPECT_FALSE(image.hasAlphaChannel());
    // The first and last pixels, (0, 0) and (122, 144) of a 123 by 145 picture, show that the
    // drawing reaches both corners.
    EXPECT_EQ(image.pixel(0, 0), qRgb(9, 80, 168));
    EXPECT_EQ(image.pixel(122, 144), qRgb(15, 161, 254));
    // Hidden entries are listed too, so a temporary file left beside the picture would fail here.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { "a.png" });
}

TEST(PictureExport, AScaledPngIsWhatAScreenOfThatRatioShows)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    doc.SetClock([] { return std::uint64_t { 0 }; });
    doc.OnNewDocument();
    doc.OnTaskLasVegas();
    CDapplixView view;
    doc.AddView(&view);
    const std::string path = QDir(folder.path()).filePath("a.png").toStdString();
    ASSERT_EQ(ErrorOrNone(ExportPicture(view, path, 123, 145, 1.5)), "");
    // 123 * 1.5 = 184.5 and 145 * 1.5 = 217.5, and both halves round up to whole pixels: 185 by
    // 218.
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(185, 218));
    LOGFONT font;
    ASSERT_NE(view.m_font.GetLogFont(&font), 0);
    EXPECT_EQ(font.lfHeight, -28); // 14 points at 144 pixels per inch

    // The same view exports again without a scale: the font made for 1.5 must not linger. 14
    // points at 96 pixels per inch are 18.67 pixels, hence the height of -19.
    ASSERT_EQ(ErrorOrNone(ExportPicture(view, path, 123, 145)), "");
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(123, 145));
    ASSERT_NE(view.m_font.GetLogFont(&font), 0);
    EXPECT_EQ(font.lfHeight, -19);
}

// Gives each test an empty folder and a view on the distribution drawn with seed 0. Paths are
// std::filesystem ones, since they carry a name's bytes unchanged where a QString would have to
// decode them.
class ExportFiles : public testing::Test {
protected:
    void SetUp() override
    {
        doc.SetClock([] { return std::uint64_t { 0 }; });
        doc.OnNewDocument();
        doc.OnTaskRandomTest();
        doc.AddView(&view);
    }
    void TearDown() override
    {
        // Unmounting comes before the clean-up, so that the loop and then QTemporaryDir work on
        // the real folder and not on the mount over it. MNT_DETACH takes the mount away even while
        // something still has it open.
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) // names Qt cannot remove
            std::filesystem::remove_all(entry.path());
    }
    // The names in the folder as raw bytes, hidden ones included. They are sorted because a
    // directory is read in no fixed order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            entries.push_back(entry.path().filename());
        std::ranges::sort(entries);
        return entries;
    }

    QTemporaryDir temporary;
    // Must stay declared after the temporary folder, from whose path it is initialised.
    std::filesystem::path folder = QFile::encodeName(temporary.path()).toStdString();
    // Set only once a test's own mount has succeeded, so TearDown never unmounts anything else.
    bool mounted = false;
    CDapplixDoc doc;
    CDapplixView view;
};

// The name reaches the file system as the bytes given, never as Qt's reading of them.
TEST_F(ExportFiles, ANameThatIsNotUtf8IsWrittenExactly)
{
    for (const char* name : { "\xff.png", "bad\xfe.PDF" })
        ASSERT_EQ(ErrorOrNone(ExportPicture(view, folder / name, 40, 30)), "") << name;
    // std::string compares bytes as unsigned, so 'b' (0x62) sorts before 0xff.
    EXPECT_EQ(Entries(), (std::vector<std::string> { "bad\xfe.PDF", "\xff.png" }));
}

// An existing file keeps its mode; a link at the name is replaced and the file it points to stays.
TEST_F(ExportFiles, ExportKeepsAPrivateFilePrivateAndNeverWritesThroughALink)
{
    for (const char* name : { "private.png", "private.pdf" }) {
        std::ofstream(folder / name) << "old";
        std::filesystem::permissions(
            folder / name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ASSERT_EQ(ErrorOrNone(ExportPicture(view, folder / name, 40, 30)), "");
        EXPECT_EQ(FileMode(std::filesystem::status(folder / name).permissions()),
            FileMode(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
        // "old" is 3 bytes long, so a larger file shows that the picture really took its place.
        EXPECT_GT(std::filesystem::file_size(folder / name), 3u);
    }
    std::ofstream(folder / "other.txt") << "someone else's";
    for (const char* name : { "doc.txt.pdf", "link.png" }) {
        // The target is relative, so it is looked up in the link's own folder.
        std::filesystem::create_symlink("other.txt", folder / name);
        ASSERT_EQ(ErrorOrNone(ExportPicture(view, folder / name, 40, 30)), "");
        // symlink_status looks at the entry itself; status would follow a link that was still
        // there and report a regular file all the same.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name)));
    }
    // The 14 bytes of "someone else's" are still all there: nothing was written through either
    // link.
    EXPECT_EQ(std::filesystem::file_size(folder / "other.txt"), 14u);
}

// A disk that fills up part-way through the file: one line saying why, and the old file stays whole.
TEST_F(ExportFiles, AFullDiskKeepsTheOldFile)
{
    // 16 KiB hold a 40 by 30 picture in both formats but not one of 4000 by 3000. Mounting needs
    // privileges that an ordinary user lacks, so the test is skipped without them.
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "a small file system needs the right to mount one: " << std::strerror(errno);
    mounted = true;
    for (const char* name : { "good.png", "good.pdf" }) {
        ASSERT_EQ(ErrorOrNone(ExportPicture(view, folder / name, 40, 30)), "") << name;
        const auto good = std::filesystem::file_size(folder / name);
        const std::string error = ErrorOrNone(ExportPicture(view, folder / name, 4000, 3000));
        EXPECT_EQ(error, "--export: cannot write '" + (folder / name).native() + "': No space left on device");
        EXPECT_EQ(std::filesystem::file_size(folder / name), good);
    }
    // No partial file may remain after the two failures; it would also take up the little space
    // the next export needs.
    EXPECT_EQ(Entries(), (std::vector<std::string> { "good.pdf", "good.png" }));
}

// A picture bigger than the bands it is drawn in reaches the PDF whole: its images, top to bottom,
// hold exactly the PNG's pixels, none stored with loss.
TEST(PictureExport, PdfHoldsThePicturePixelForPixel)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    doc.SetClock([] { return std::uint64_t { 3 }; });
    doc.OnNewDocument();
    doc.OnTaskRandomTest();
    CDapplixView view;
    doc.AddView(&view);
    const QDir dir(folder.path());
    ASSERT_EQ(ErrorOrNone(ExportPicture(view, dir.filePath("a.png").toStdString(), 1100, 1300)), "");
    ASSERT_EQ(ErrorOrNone(ExportPicture(view, dir.filePath("a.pdf").toStdString(), 1100, 1300)), "");
    QProcess images;
    // pdfimages unpacks each image of the PDF into a numbered file that starts with the given
    // prefix, "image-000" first.
    images.start("pdfimages", { dir.filePath("a.pdf"), dir.filePath("image") });
    // This is also false when the program cannot be started, which is why the message names its
    // package.
    ASSERT_TRUE(images.waitForFinished()) << "pdfimages (poppler-utils) is needed";
    ASSERT_EQ(images.exitCode(), 0);

    const QImage png(dir.filePath("a.png"));
    QImage stacked(png.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill gives any gap between bands a fixed colour.
    stacked.fill(Qt::black);
    QPainter painter(&stacked);
    int top = 0;
    // Sorting by name follows the numbers, and so the order of the images in the PDF, which has to
    // be top to bottom for the stack to match.
    for (const QString& name : dir.entryList({ "image-*" }, QDir::Files, QDir::Name)) {
        const QImage band(dir.filePath(name));
        ASSERT_EQ(band.width(), png.width()) << name.toStdString();
        painter.drawImage(0, top, band);
        top += band.height();
    }
    painter.end();
    // The band heights must add up to 1300: a missing band gives less, a repeated or overlapping
    // one more.
    EXPECT_EQ(top, png.height());
    // QImage finds two images of different formats unequal whatever their pixels, so the PNG is
    // converted to the format of the stack.
    EXPECT_EQ(stacked, png.convertToFormat(QImage::Format_RGB32));
}

// The folder "no" is never made. The export has to report that and must not create it, nor leave a
// temporary file in the parent.
TEST(PictureExport, MissingFolderLeavesNothing)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    doc.OnNewDocument();
    CDapplixView view;
    doc.AddView(&view);
    const std::string path = QDir(folder.path()).filePath("no/a.png").toStdString();
    const std::string error = ErrorOrNone(ExportPicture(view, path, 10, 10));
    EXPECT_THAT(error, HasSubstr("does not exist"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
