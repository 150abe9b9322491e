/*
 * Checks the way from a command line to a picture file: the name's ending picks the format, the
 * headless options are parsed into a path and a size, and ExportPicture writes what a view shows
 * of its document. Errors come back as text, with an empty string for success, so the tests
 * compare messages. The export tests attach a view to a document of their own and write into a
 * temporary folder.
 */
#include "engine/CDapplixDoc.h"
#include "render/CDapplixView.h"
#include "shell/HeadlessOptions.h"
#include "shell/PictureExport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PictureExport, FormatFromTheEnding)
{
    EXPECT_EQ(PictureFormatOf("a.png"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("a.PnG"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("dir/a.pdf"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("a.PDF"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("a.jpg"), PictureFormat::None);
    // A name that is nothing but the ending has no format, and neither has one without the dot.
    EXPECT_EQ(PictureFormatOf(".png"), PictureFormat::None);
    EXPECT_EQ(PictureFormatOf("png"), PictureFormat::None);
}

TEST(PictureExport, SizeOption)
{
    // 1 and 16384 are the two ends of the accepted range; 0 and 16385 are refused below.
    const HeadlessParse ok = ParseHeadlessOptions({ "--export", "a.png", "--size", "1x16384" });
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(*ok.options.exportPath, "a.png");
    EXPECT_EQ(ok.options.width, 1);
    EXPECT_EQ(ok.options.height, 16384);
    const HeadlessParse defaults = ParseHeadlessOptions({ "--export=b.pdf" });
    EXPECT_EQ(defaults.options.width, 800);
    EXPECT_EQ(defaults.options.height, 600);
    // Signs, a leading space, a missing side and a third number are refused too, each quoted whole
    // in the error.
    for (const char* bad : { "0x5", "12x", "99999x10", "-3x4", "axb", "x", "5x0", "16385x2", "3x4x5", "+3x4", " 3x4" }) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--export", "a.png", "--size", bad });
        EXPECT_NE(parse.error.find("--size: '" + std::string(bad) + "'"), std::string::npos) << parse.error;
    }
    EXPECT_EQ(ParseHeadlessOptions({ "--size", "10x10" }).error, "--size needs --export FILE");
    EXPECT_EQ(ParseHeadlessOptions({ "--export", "a.gif" }).error, "--export: 'a.gif' must end in .png or .pdf");
}

TEST(PictureExport, PngHoldsTheExactPixelsOpaque)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    // A fixed clock makes the random task draw the same picture in each run, which the exact
    // colours below depend on.
    doc.SetClock([] { return std::uint64_t { 0 }; });
    doc.OnNewDocument();
    doc.OnTaskRandomTest();
    CDapplixView view;
    doc.AddView(&view);
    const std::string path = QDir(folder.path()).filePath("a.png").toStdString();
    ASSERT_EQ(ExportPicture(view, path, 123, 145), "");
    const QImage image(QString::fromStdString(path));
    EXPECT_EQ(image.size(), QSize(123, 145));
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixel(0, 0), qRgb(9, 80, 168));
    // The last pixel of 123 x 145, so a picture cut short or shifted would show here.
    EXPECT_EQ(image.pixel(122, 144), qRgb(15, 161, 254));
    // Hidden entries are listed too, so a temporary file left beside the picture would fail the
    // test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "a.png" });
}

TEST(PictureExport, MissingFolderLeavesNothing)
{
    QTemporaryDir folder;
    CDapplixDoc doc;
    doc.OnNewDocument();
    CDapplixView view;
    doc.AddView(&view);
    const std::string path = QDir(folder.path()).filePath("no/a.png").toStdString();
    const std::string error = ExportPicture(view, path, 10, 10);
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
