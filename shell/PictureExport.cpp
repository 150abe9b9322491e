#include "shell/PictureExport.h"

#include "platform/core/CPrintInfo.h"
#include "platform/gdi/CPainterDC.h"
#include "render/CDapplixView.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Qt's complaint that a session without a desktop has no runtime folder is no error of the export.
void QuietAboutTheRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The GUI application that text drawing needs, on the offscreen platform, unless one exists.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    qInstallMessageHandler(QuietAboutTheRuntimeFolder);
    static int argc = 1;
    static char name[] = "dapplix";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool WritePng(CDapplixView& view, const QString& file, int width, int height)
{
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&target, width, height))
        return false;
    CBitmap* pOld = target.SelectObject(&picture);
    view.OnDraw(&target);
    target.SelectObject(pOld);
    BITMAP bits;
    picture.GetBitmap(&bits);
    const QImage image(static_cast<const uchar*>(bits.bmBits), bits.bmWidth, bits.bmHeight, bits.bmWidthBytes,
        QImage::Format_RGB32);
    return image.save(file, "PNG");
}

bool WritePdf(CDapplixView& view, const QString& file, int width, int height)
{
    constexpr int kDotsPerInch = 96;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(kDotsPerInch);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setPageSize(QPageSize(QSizeF(double(width) / kDotsPerInch, double(height) / kDotsPerInch), QPageSize::Inch,
        QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    CPainterDC dc(painter, printer.resolution());
    CPrintInfo info;
    view.OnBeginPrinting(&dc, &info);
    view.OnPrint(&dc, &info);
    view.OnEndPrinting(&dc, &info);
    return painter.end();
}

void GiveDefaultPermissions(const QString& file)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(file).constData(), 0666 & ~mask);
}

} // namespace

PictureFormat PictureFormatOf(const std::string& path)
{
    const std::string lower = Lower(path);
    if (lower.size() > 4 && lower.ends_with(".png"))
        return PictureFormat::Png;
    if (lower.size() > 4 && lower.ends_with(".pdf"))
        return PictureFormat::Pdf;
    return PictureFormat::None;
}

std::string ExportPicture(CDapplixView& view, const std::string& path, int width, int height)
{
    const PictureFormat format = PictureFormatOf(path);
    if (format == PictureFormat::None)
        return "--export: '" + path + "' must end in .png or .pdf";
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();

    const QString target = QString::fromStdString(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return "--export: cannot write '" + path + "': folder '" + folder.toStdString() + "' does not exist";
    if (info.isDir())
        return "--export: cannot write '" + path + "': it is a folder";

    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".dapplix-export-XXXXXX")));
    if (!temporary.open())
        return "--export: cannot write '" + path + "': " + temporary.errorString().toStdString();
    temporary.close();

    view.SetClientSize(width, height);
    bool written = false;
    try {
        written = format == PictureFormat::Png ? WritePng(view, temporary.fileName(), width, height)
                                               : WritePdf(view, temporary.fileName(), width, height);
    } catch (const std::bad_alloc&) {
        return "--export: cannot write '" + path + "': not enough memory to draw the picture";
    } catch (const CResourceException&) {
        return "--export: cannot write '" + path + "': the picture could not be drawn";
    }
    if (!written)
        return "--export: cannot write '" + path + "': the picture could not be encoded";

    GiveDefaultPermissions(temporary.fileName());
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return "--export: cannot write '" + path + "': " + std::strerror(errno);
    temporary.setAutoRemove(false);
    return {};
}
