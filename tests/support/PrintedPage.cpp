#include "tests/support/PrintedPage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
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
    Output("pdfimages", { "-png", pdf, scratch + "/image" });
    picture = QImage(scratch + "/image-000.png").convertToFormat(QImage::Format_RGB32);
}
