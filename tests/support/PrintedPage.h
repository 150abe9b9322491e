#pragma once
// What pdfinfo and pdfimages read in a printed document: its paper, its images and the first
// image's pixels; and, from the first page drawn by pdftoppm, where its ink begins.
#include <QImage>
#include <QPoint>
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
    // The top-left corner of what is not white on the first page, in points from the paper's
    // top-left corner; (-1, -1) for a blank page.
    QPoint inkCorner { -1, -1 };
};
