/*
 * Draws the view into a memory buffer as PNG or PDF and writes the finished bytes to the path in
 * one go. ExportPicture picks the format from the ending, makes sure a Qt application exists and
 * sets the view's scaled size and resolution; only then does it call an encoder, since both draw
 * at what the view has been told. A failure comes back as one line starting with "--export:".
 */
#include "shell/PictureExport.h"

#include "platform/core/CPrintInfo.h"
#include "platform/core/WholeFile.h"
#include "platform/gdi/CPainterDC.h"
#include "render/CDapplixView.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

namespace {

std::string Lower(std::string text)
{
    // Bytes of a non-ASCII name can be negative as char, which tolower does not accept, hence the
    // way through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Qt's complaint that a session without a desktop has no runtime folder is no error of the export.
void QuietAboutTheRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    // This handler replaces Qt's own output, so a message not printed here would be lost.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The GUI application that text drawing needs, on the offscreen platform, unless one exists.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    qInstallMessageHandler(QuietAboutTheRuntimeFolder);
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they must
    // outlast this function.
    static int argc = 1;
    static char name[] = "dapplix";
    static char* argv[] = { name, nullptr };
    // Qt picks its platform while the application is constructed, so the variable has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool EncodePng(CDapplixView& view, int width, int height, QBuffer& out)
{
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&target, width, height))
        return false;
    CBitmap* pOld = target.SelectObject(&picture);
    view.OnDraw(&target);
    // A bitmap should not be destroyed while selected, and picture goes before target at the end
    // of the scope, so the old one is put back here.
    target.SelectObject(pOld);
    BITMAP bits;
    picture.GetBitmap(&bits);
    // QImage does not copy these pixels: picture must outlive image. Format_RGB32 ignores the
    // fourth byte of each pixel, which makes the PNG opaque.
    const QImage image(static_cast<const uchar*>(bits.bmBits), bits.bmWidth, bits.bmHeight, bits.bmWidthBytes,
        QImage::Format_RGB32);
    return image.save(&out, "PNG");
}

bool EncodePdf(CDapplixView& view, int width, int height, QBuffer& out)
{
    const int dotsPerInch = static_cast<int>(view.GetDpiForWindow());
    QPdfWriter writer(&out);
    writer.setResolution(dotsPerInch);
    // The page is measured in inches so that one dot is one view pixel: 800 wide at scale 2 is
    // 1600 pixels at 192 per inch, 8.33 inches. ExactMatch keeps Qt from swapping in a standard
    // paper size that is nearly the same.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(double(width) / dotsPerInch, double(height) / dotsPerInch),
                                         QPageSize::Inch, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    CPainterDC dc(painter, writer.resolution());
    CPrintInfo info;
    view.OnBeginPrinting(&dc, &info);
    view.OnPrint(&dc, &info);
    view.OnEndPrinting(&dc, &info);
    // Ending the painter completes the PDF in the buffer, so the result counts only after this.
    return painter.end();
}

std::string WriteErrorOf(const std::filesystem::path& target, int error)
{
    // A bare name such as "a.png" has an empty parent path; making it absolute first lets the
    // message name the current folder.
    if (error == ENOENT)
        return "folder '" + std::filesystem::absolute(target).parent_path().native() + "' does not exist";
    if (error == EISDIR)
        return "it is a folder";
    return std::strerror(error);
}

} // namespace

PictureFormat PictureFormatOf(const std::string& path)
{
    const std::string lower = Lower(path);
    // A name that is nothing but ".png" has four characters and gives None; "a.PNG" has five and
    // gives Png.
    if (lower.size() > 4 && lower.ends_with(".png"))
        return PictureFormat::Png;
    if (lower.size() > 4 && lower.ends_with(".pdf"))
        return PictureFormat::Pdf;
    return PictureFormat::None;
}

std::string ExportPicture(CDapplixView& view, const std::string& path, int width, int height, double scale)
{
    const PictureFormat format = PictureFormatOf(path);
    if (format == PictureFormat::None)
        return "--export: '" + path + "' must end in .png or .pdf";
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();

    // From here on width and height are device pixels: 800 x 600 at scale 1.5 becomes 1200 x 900,
    // with 144 pixels per inch.
    width = static_cast<int>(std::lround(width * scale));
    height = static_cast<int>(std::lround(height * scale));
    view.SetClientSize(width, height);
    view.SetDpiForWindow(static_cast<UINT>(std::lround(USER_DEFAULT_SCREEN_DPI * scale)));
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    bool drawn = false;
    try {
        drawn = format == PictureFormat::Png ? EncodePng(view, width, height, encoded)
                                             : EncodePdf(view, width, height, encoded);
    } catch (const std::bad_alloc&) {
        return "--export: cannot write '" + path + "': not enough memory to draw the picture";
    } catch (const CResourceException&) {
        return "--export: cannot write '" + path + "': the picture could not be drawn";
    }
    if (!drawn)
        return "--export: cannot write '" + path + "': the picture could not be encoded";

    const QByteArray& bytes = encoded.data();
    const std::filesystem::path target(path);
    // The length is passed along because encoded pictures contain zero bytes. The view points into
    // encoded, which lives until the return.
    const int error = WriteWholeFile(target, std::string_view(bytes.constData(), size_t(bytes.size()))).error;
    if (error != 0)
        return "--export: cannot write '" + path + "': " + WriteErrorOf(target, error);
    return {};
}
