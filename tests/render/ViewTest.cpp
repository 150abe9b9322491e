/*
 * Tests what a CDapplixView paints, prints and answers to commands, by comparing pixels and
 * counting GDI handles. A typical test builds a Scene, a document and its view at a given client
 * size and mode, and calls OnDraw onto a Target that was filled with a marker colour. Marker
 * pixels still there afterwards tell what the view did not paint. Handle counts are compared after
 * a first paint where the view's kept surface should stay, and around the view's whole life where
 * it should go. Printing runs through PrintOnto into an image whose pixels are then read back.
 */
#include "engine/Tasks.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/PainterDC.h"
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "render/PictureTips.h"
#include "render/Pictures.h"
#include "tests/support/HandleQuota.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/RecordingSurface.h"
#include "tests/support/ShownDocument.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Scene = ShownDocument;

// The marker only works while no picture paints this exact colour: a painted pixel that matched it
// would be counted as untouched.
const COLORREF kUntouched = RGB(1, 2, 3);

// The view's page on a printer of 600 pixels per inch whose paper is page.
void PrintOnto(CDapplixView& view, QImage& page)
{
    // The painter is declared first and so destroyed last, after the printer dc that draws through
    // it; the page can be read once this function has returned.
    QPainter painter(&page);
    PainterDC printer(painter, 600);
    CPrintInfo info;
    // One CPrintInfo goes through all three calls, in the order a print job makes them. Fitting to
    // the page is not asked for, so the picture is expected at its own pixel size.
    view.OnBeginPrinting(&printer, &info);
    view.OnPrint(&printer, &info);
    view.OnEndPrinting(&printer, &info);
}

// A surface filled with the marker on construction, before the view gets to it, so that a pixel
// the view skipped can be told from one it painted.
struct Target : RecordingSurface {
    Target(int width, int height) : RecordingSurface(width, height)
    {
        dc.FillSolidRect(0, 0, width, height, kUntouched);
    }
    // Compares just the top left width by height pixels and stops at the first difference; both
    // surfaces must be at least that large.
    bool Same(const Target& other, int width, int height) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != other.At(x, y))
                    return false;
        return true;
    }
    // Counts the marker pixels in the top left width by height: the full area means nothing was
    // drawn, 0 means the picture covered it.
    int Untouched(int width, int height) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) == Rgb(kUntouched);
        return n;
    }
};

TEST(CDapplixView, IsCreatableByName)
{
    CRuntimeClass* rc = RUNTIME_CLASS(CDapplixView);
    EXPECT_STREQ(rc->m_lpszClassName, "CDapplixView");
    EXPECT_EQ(rc->m_pBaseClass, RUNTIME_CLASS(CView));
    // The object is created on the heap and belongs to the caller, hence the delete below.
    CObject* object = rc->CreateObject();
    EXPECT_NE(dynamic_cast<CDapplixView*>(object), nullptr);
    delete object;
}

TEST(CDapplixView, FontIsFourteenPointVerdanaAgainstTheScreen)
{
    CDapplixView view;
    LOGFONT lf;
    ASSERT_NE(view.m_font.GetLogFont(&lf), 0);
    // Fourteen points are 14 x 96 / 72 = 18.67 pixels, rounded to 19. The minus sign asks for that
    // height of the characters themselves, without the internal leading.
    EXPECT_EQ(lf.lfHeight, -19); // 96 pixels per inch on the offscreen screen
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(lf.lfQuality, DRAFT_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_EQ(lf.lfFaceName, u"Verdana");
}

// EXPECT is used here because gtest's ASSERT returns without a value, which a function with a
// result cannot do.
int FontHeight(const CDapplixView& view)
{
    LOGFONT lf;
    EXPECT_NE(view.m_font.GetLogFont(&lf), 0);
    return lf.lfHeight;
}

// The window's screen sets the font's pixels; a printer's pixels per inch do not: the page shows
// the window's picture.
TEST(CDapplixView, FontFollowsTheWindowsPixelsPerInchAndPrintingKeepsIt)
{
    Scene scene(300, 200, MODE_COLORING);
    Target memory(300, 200);
    scene.view.SetDpiForWindow(192);
    scene.view.OnDraw(&memory.dc);
    // 14 x 192 / 72 = 37.3, so 37 pixels.
    EXPECT_EQ(FontHeight(scene.view), -37);

    QImage page(300, 200, QImage::Format_RGB32);
    // Had the font been made for the printer's 600 pixels per inch, its height would be about -117
    // afterwards.
    PrintOnto(scene.view, page);
    EXPECT_EQ(FontHeight(scene.view), -37);

    // Going back shows that the font follows the window down as well as up.
    scene.view.SetDpiForWindow(96);
    scene.view.OnDraw(&memory.dc);
    EXPECT_EQ(FontHeight(scene.view), -19);
}

TEST(CDapplixView, ViewFreesItsFontAndItsSurface)
{
    // Counted before the scene exists and again after the inner block has destroyed it, so
    // whatever the view still holds at its end shows as a difference.
    const int handles = GdiGetHandleCount();
    {
        Scene scene(40, 30, MODE_LATTICE);
        Target target(40, 30);
        scene.view.OnDraw(&target.dc);
        // A second paint would show a surface that was replaced without being freed.
        scene.view.OnDraw(&target.dc);
        // Proves that handles were held at all; otherwise the equality below would say nothing.
        EXPECT_GT(GdiGetHandleCount(), handles);
    }
    EXPECT_EQ(GdiGetHandleCount(), handles);
}

// The surface the view keeps between paints, with its texts laid out and drawn, paints what a new
// view paints: again at one size, at sizes whose gradient puts other pixels under the texts, and
// at other pixels per inch.
TEST(CDapplixView, KeptSurfacePaintsAsANewViewDoes)
{
    struct Paint {
        int width, height, logPixelsY;
    };
    // Each entry changes one thing or returns to an earlier state: the same size twice, one row
    // more, a smaller picture, back again, then 144 pixels per inch and back to 96.
    const Paint paints[] = { { 300, 200, 96 }, { 300, 200, 96 }, { 300, 201, 96 }, { 220, 150, 96 }, { 300, 200, 96 },
        { 300, 200, 144 }, { 300, 200, 96 } };
    for (const int mode : { MODE_DISTRIBUTION, MODE_COLORING, MODE_LATTICE, MODE_VERDICT }) {
        // This scene lives through the whole list of paints, while the fresh one is built anew for
        // each.
        Scene kept(300, 200, mode);
        for (const Paint& paint : paints) {
            kept.view.SetClientSize(paint.width, paint.height);
            kept.view.SetDpiForWindow(paint.logPixelsY);
            Target again(paint.width, paint.height);
            kept.view.OnDraw(&again.dc);

            Scene fresh(paint.width, paint.height, mode);
            fresh.view.SetDpiForWindow(paint.logPixelsY);
            Target first(paint.width, paint.height);
            fresh.view.OnDraw(&first.dc);
            EXPECT_TRUE(again.Same(first, paint.width, paint.height))
                << mode << ' ' << paint.width << 'x' << paint.height << '@' << paint.logPixelsY;
            // Without this, two views that both painted nothing would pass as the same.
            EXPECT_EQ(first.Untouched(paint.width, paint.height), 0) << mode;
        }
    }
}

TEST(CDapplixView, WithoutADocumentNothingIsDrawn)
{
    CDapplixView view;
    view.SetClientSize(40, 30);
    Target target(40, 30);
    view.OnDraw(&target.dc);
    // 40 x 30 = 1200, so the whole target is still the marker colour.
    EXPECT_EQ(target.Untouched(40, 30), 1200);
}

TEST(CDapplixView, PictureIsComposedOffScreenAndCopiedWhole)
{
    for (const int mode : { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING, MODE_VERDICT }) {
        Scene scene(300, 200, mode);
        // Twenty pixels larger each way than the view, to catch a copy that goes beyond the client
        // area.
        Target target(320, 220);
        scene.view.OnDraw(&target.dc);
        // The view keeps its surface from paint to paint, and nothing more.
        const int handles = GdiGetHandleCount();
        // Set between the paints to values the test can recognise, and read back after the second
        // one.
        target.dc.SetBkMode(OPAQUE);
        target.dc.SetTextColor(RGB(9, 9, 9));
        scene.view.OnDraw(&target.dc);
        EXPECT_EQ(GdiGetHandleCount(), handles) << mode;
        // The target only receives the block: none of its own settings change.
        EXPECT_EQ(target.dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(Rgb(target.dc.GetTextColor()), Rgb(9, 9, 9));
        // 70400 - 60000 = 10400 pixels outside the picture must keep the marker.
        EXPECT_EQ(target.Untouched(320, 220), 320 * 220 - 300 * 200);
        EXPECT_EQ(target.At(0, 0), Rgb(9, 80, 168));
        EXPECT_EQ(target.At(299, 199), Rgb(15, 161, 254));
    }
}

TEST(CDapplixView, OtherModesShowTheGradientAndCaptionAlone)
{
    // The 7 is a mode without a picture of its own, which has to look the same as MODE_NONE.
    Scene none(200, 150, MODE_NONE), other(200, 150, 7);
    Target a(200, 150), b(200, 150);
    none.view.OnDraw(&a.dc);
    other.view.OnDraw(&b.dc);
    EXPECT_TRUE(a.Same(b, 200, 150));
    // Gradient and caption only: the caption's white text near the top, nothing but bands below.
    RecordingSurface gradient(200, 150);
    // Drawn at the view's own size, so that the two gradients can be compared pixel by pixel.
    DrawBackground(gradient.dc, 200, 150);
    int differing = 0;
    for (int y = 40; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            differing += a.At(x, y) != gradient.At(x, y);
    EXPECT_EQ(differing, 0);
}

// Each demonstration of the task table has a picture of its own below the caption, and a sentence
// of its figures for the tool tip and a screen reader.
TEST(CDapplixView, EveryDemonstrationDrawsAndDescribesItsPicture)
{
    RecordingSurface gradient(200, 150);
    DrawBackground(gradient.dc, 200, 150);
    for (const Task& task : Tasks()) {
        if (!task.show)
            continue;
        // Starting from MODE_NONE makes sure that the mode checked below was set by the command.
        Scene scene(200, 150, MODE_NONE);
        ASSERT_TRUE(scene.doc.OnCmdMsg(task.command, CN_COMMAND, nullptr, nullptr)) << task.idName;
        EXPECT_EQ(scene.doc.Mode(), task.mode) << task.idName;
        ASSERT_NE(PictureOf(task.mode), nullptr) << task.idName << " has no picture";
        Target target(200, 150);
        scene.view.OnDraw(&target.dc);
        int differing = 0;
        // Rows above 40 are left out, since the caption alone would make them differ from the
        // gradient.
        for (int y = 40; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                differing += target.At(x, y) != gradient.At(x, y);
        EXPECT_GT(differing, 0) << task.idName << " draws nothing below its caption";
        EXPECT_FALSE(PictureDescription(scene.doc).IsEmpty()) << task.idName;
    }
}

TEST(CDapplixView, WidthZeroCopiesNothing)
{
    for (const int mode : { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING }) {
        Scene scene(0, 100, mode);
        Target target(10, 10);
        scene.view.OnDraw(&target.dc);
        // Counted after one paint, so that anything the view makes once and keeps is already
        // included.
        const int handles = GdiGetHandleCount();
        scene.view.OnDraw(&target.dc);
        EXPECT_EQ(target.Untouched(10, 10), 100);
        EXPECT_EQ(GdiGetHandleCount(), handles);
    }
}

TEST(CDapplixView, HeightZeroCopiesNothing)
{
    Scene scene(100, 0, MODE_DISTRIBUTION);
    Target target(10, 10);
    scene.view.OnDraw(&target.dc);
    EXPECT_EQ(target.Untouched(10, 10), 100);
}

TEST(CDapplixView, PainterFailureLeavesTheTargetAndReleasesTheSurface)
{
    // No paint comes before the quota, so the view has no surface yet and has to create one under
    // it.
    Scene scene(300, 200, MODE_COLORING);
    Target target(300, 200);
    const int handles = GdiGetHandleCount();
    {
        // The quota lives in its own block: it must be lifted before the last paint, which needs
        // its pens.
        const HandleQuota surfaceAndBitmap(handles + 2); // the memory surface and its bitmap, then no pen
        EXPECT_THROW(scene.view.OnDraw(&target.dc), CResourceException);
    }
    // The failure comes before the copy to the target, so not even a part of the picture may show.
    EXPECT_EQ(target.Untouched(300, 200), 300 * 200);
    EXPECT_EQ(GdiGetHandleCount(), handles);
    scene.view.OnDraw(&target.dc);
    EXPECT_EQ(target.Untouched(300, 200), 0);
}

TEST(CDapplixView, EraseBackgroundPaintsNothingAndReturnsZero)
{
    Scene scene(10, 10);
    Target target(10, 10);
    // Starts at 1, so the 0 checked below has to come from the handler.
    LRESULT result = 1;
    EXPECT_TRUE(scene.view.OnWndMsg(WM_ERASEBKGND, 0, reinterpret_cast<LPARAM>(&target.dc), &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(target.Untouched(10, 10), 100);
}

TEST(CDapplixView, PrintCommandsReachThePlatformsHandlers)
{
    Scene scene(10, 10);
    for (const UINT id : { ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW }) {
        // As in MFC, passing a handler info makes OnCmdMsg report the handler it finds instead of
        // running it, so no printing starts here.
        AFX_CMDHANDLERINFO info;
        EXPECT_TRUE(scene.view.OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
        EXPECT_EQ(info.pTarget, &scene.view);
    }
    CPrintInfo printInfo;
    EXPECT_TRUE(scene.view.OnPreparePrinting(&printInfo));
    CREATESTRUCT cs;
    EXPECT_TRUE(scene.view.PreCreateWindow(cs));
}

// A printer of 600 pixels per inch gets the window's picture, its labels and captions included,
// not one drawn with the printer's bigger fonts.
TEST(CDapplixView, PrintingPutsThePictureAtTheTopLeftAtItsPixelSize)
{
    for (const int mode : { MODE_DISTRIBUTION, MODE_COLORING, MODE_VERDICT, MODE_LATTICE }) {
        Scene scene(300, 200, mode);
        Target memory(300, 200);
        scene.view.OnDraw(&memory.dc);

        // Larger than the picture and filled with grey, so that anything printed outside the 300 x
        // 200 pixels shows up.
        QImage page(500, 400, QImage::Format_RGB32);
        page.fill(QColor(128, 128, 128));
        PrintOnto(scene.view, page);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 500; ++x) {
                // A COLORREF keeps red in its lowest byte, unlike Qt's QRgb, so the channels are
                // taken out one by one.
                const COLORREF shown = memory.At(x, y).value;
                const QColor expected = x < 300 && y < 200
                    ? QColor(GetRValue(shown), GetGValue(shown), GetBValue(shown))
                    : QColor(128, 128, 128);
                // ASSERT stops at the first wrong pixel; EXPECT could report up to 200000 of them.
                ASSERT_EQ(page.pixelColor(x, y), expected) << mode << ": " << x << "," << y;
            }
    }
}

} // namespace
