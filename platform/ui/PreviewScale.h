#pragma once
// The scale a print preview shows its pages at, in the screen's device pixels per printer pixel,
// followed as the user zooms: when it changes, the preview makes its pages again, for the new
// scale, so that a picture on the page is averaged down to the pixels it is shown in.
#include <QObject>

class QGraphicsView;
class QPrintPreviewWidget;

class PreviewScale : public QObject {
public:
    explicit PreviewScale(QPrintPreviewWidget& pages);

    // The scale shown now, which the pages being made are made for.
    double MakingFor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double Shown() const;

    QPrintPreviewWidget& m_pages;
    QGraphicsView* m_view;
    double m_madeFor = 0;
};
