#pragma once
// What pdfinfo and pdfimages read in a printed document: its paper, its images and the first
// image's pixels.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

struct PrintedPage {
    // The first image's pixels are extracted into the folder scratch.
    PrintedPage(const QString& pdf, const QString& scratch);

    struct Image {
        QString encoding; // as pdfimages names it: "image" is stored without loss, "jpeg" is not
        int ppi;
        QSize size;
    };
    QSizeF paper; // in points; empty when pdfinfo could not read it
    std::vector<Image> images;
    QImage picture;
};
