#include "platform/ui/PreviewScale.h"

#include <QEvent>
#include <QGraphicsView>
#include <QPrintPreviewWidget>

PreviewScale::PreviewScale(QPrintPreviewWidget& pages) :
    QObject(&pages),
    m_pages(pages),
    m_view(pages.findChild<QGraphicsView*>())
{
    if (m_view)
        m_view->viewport()->installEventFilter(this);
}

double PreviewScale::MakingFor()
{
    m_madeFor = Shown();
    return m_madeFor;
}

// Zooming changes the view's transformation and repaints, and says nothing else: a repaint at
// another scale than the pages were made for has them made again, once the paint is over.
bool PreviewScale::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_madeFor != 0 && !qFuzzyCompare(Shown(), m_madeFor)) {
        m_madeFor = Shown();
        QMetaObject::invokeMethod(&m_pages, &QPrintPreviewWidget::updatePreview, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

double PreviewScale::Shown() const
{
    return m_view ? m_view->transform().m11() * m_view->viewport()->devicePixelRatioF() : 1;
}
