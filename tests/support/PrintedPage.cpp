/*
 * Runs the PDF command-line tools on a document and turns their text and PNG output into the
 * fields of PrintedPage. The constructor reads the paper size and image table from printed text,
 * then loads the files that pdfimages and, through InkCorner, pdftoppm leave in scratch, which
 * must be a folder they can write to. A tool that yields nothing shows up as an empty value, not
 * as an error.
 */
#include "tests/support/PrintedPage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// At 72 pixels per inch a pixel is a point.
QPoint InkCorner(const QString& pdf, const QString& scratch)
{
    Output("pdftoppm", { "-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, scratch + "/page" });
    const QImage page = QImage(scratch + "/page.png").convertToFormat(QImage::Format_RGB32);
    // Starts one past the last pixel, a value no ink can give. The axes shrink separately: ink at
    // (50, 10) and (20, 40) gives (20, 10).
    QPoint corner(page.width(), page.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                corner = QPoint(std::min(corner.x(), x), std::min(corner.y(), y));
    return corner == QPoint(page.width(), page.height()) ? QPoint(-1, -1) : corner;
}

} // namespace

PrintedPage::PrintedPage(const QString& pdf, const QString& scratch)
{
    const QRegularExpressionMatch size
        = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(Output("pdfinfo", { pdf }));
    paper = size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString& line : Output("pdfimages", { "-list", pdf }).split('\n').mid(2))
        if (const QStringList row = line.simplified().split(' '); row.size() >= 14)
            images.push_back({ row[8], row[12].toInt(), QSize(row[3].toInt(), row[4].toInt()) });
    // pdfimages numbers its files from 000, so image-000.png is the first image.
    Output("pdfimages", { "-png", pdf, scratch + "/image" });
    picture = QImage(scratch + "/image-000.png").convertToFormat(QImage::Format_RGB32);
    inkCorner = InkCorner(pdf, scratch);
}
