#include "export/PictureExport.h"

#include "export/PngWriter.h"
#include "platform/core/WholeFile.h"
#include "platform/gdi/CDC.h"
#include "platform/text/RuntimeFolder.h"
#include "platform/text/TerminalText.h"
#include "render/CDapplixView.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>

namespace {

// The view's picture at width x height, drawn into `picture`; the image shares the bitmap's pixels.
QImage PictureImage(CDapplixView& view, CBitmap& picture, int width, int height)
{
    CDC memDC;
    memDC.CreateSurface(static_cast<int>(view.GetDpiForWindow()));
    if (!picture.CreateCompatibleBitmap(&memDC, width, height))
        return QImage();
    CBitmap* pOldBitmap = memDC.SelectObject(&picture);
    view.DrawPicture(&memDC, width, height);
    memDC.SelectObject(pOldBitmap);
    BITMAP bits;
    picture.GetBitmap(&bits);
    return QImage(
        static_cast<const uchar*>(bits.bmBits), bits.bmWidth, bits.bmHeight, bits.bmWidthBytes, QImage::Format_RGB32);
}

bool EncodePng(CDapplixView& view, int width, int height, QBuffer& out)
{
    CBitmap picture;
    const QImage image = PictureImage(view, picture, width, height);
    return !image.isNull() && WritePng(image, out);
}

// The PDF writer copies an image it draws (as 24-bit colour, then compressed): drawn in bands of
// rows that share the picture's pixels, that copy stays small however big the picture is.
void DrawInBands(QPainter& painter, const QImage& image)
{
    constexpr qsizetype kBandBytes = 4 << 20;
    const int bandHeight = int(std::max<qsizetype>(1, kBandBytes / image.bytesPerLine()));
    for (int top = 0; top < image.height(); top += bandHeight) {
        const int rows = std::min(bandHeight, image.height() - top);
        painter.drawImage(QPoint(0, top),
            QImage(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format()));
    }
}

bool EncodePdf(CDapplixView& view, int width, int height, QBuffer& out)
{
    const int dotsPerInch = static_cast<int>(view.GetDpiForWindow());
    QPdfWriter writer(&out);
    writer.setResolution(dotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(double(width) / dotsPerInch, double(height) / dotsPerInch),
                                         QPageSize::Inch, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Else the writer may store the picture as JPEG, which blurs its edges and shifts its colours.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    CBitmap picture;
    const QImage image = PictureImage(view, picture, width, height);
    if (!image.isNull())
        DrawInBands(painter, image);
    return painter.end() && !image.isNull();
}

// Whether any font is installed: with none, fontconfig still names its generic families, but the
// font they give has no digit.
bool HasAnyFont()
{
    return QFontMetrics(QFont()).inFontUcs4(U'0');
}

std::string WriteErrorOf(const std::filesystem::path& target, int error)
{
    if (error == ENOENT) {
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(target, ignored);
        return "folder " + QuotedArgument((absolute.empty() ? target : absolute).parent_path().native())
            + " does not exist";
    }
    return FileErrorReason(error);
}

} // namespace

std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    SettleTheRuntimeFolder();
    static int argc = 1;
    static char name[] = "dapplix";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // --size and --scale alone decide the picture's pixels, whatever screen Qt is told of.
    for (const char* setting : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY" })
        qunsetenv(setting);
    return std::make_unique<QGuiApplication>(argc, argv);
}

Result<FileStamp, std::string> ExportPicture(
    CDapplixView& view, const std::string& path, int width, int height, double scale)
{
    using Exported = Result<FileStamp, std::string>;
    const PictureFormat format = PictureFormatOf(path);
    if (format == PictureFormat::None)
        return Exported::Failure("--export: " + QuotedArgument(path) + " must end in .png or .pdf");
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();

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
        return Exported::Failure(
            "--export: cannot write " + QuotedArgument(path) + ": not enough memory to draw the picture");
    } catch (const CResourceException&) {
        if (!HasAnyFont())
            return Exported::Failure(
                "--export: cannot write " + QuotedArgument(path) + ": no font was found to draw its text with");
        return Exported::Failure("--export: cannot write " + QuotedArgument(path) + ": the picture could not be drawn");
    }
    // The picture is drawn and encoded in memory: where that fails, memory ran out.
    if (!drawn)
        return Exported::Failure(
            "--export: cannot write " + QuotedArgument(path) + ": not enough memory to encode the picture");

    const QByteArray& bytes = encoded.data();
    const std::filesystem::path target(path);
    const Result<FileStamp> written = WriteWholeFile(target, std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!written.Succeeded())
        return Exported::Failure(
            "--export: cannot write " + QuotedArgument(path) + ": " + WriteErrorOf(target, written.Error()));
    return written.Value();
}
