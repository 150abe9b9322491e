#pragma once
// For the start-up timing programs: the process ends at its first exposed window, since the event
// loop and the teardown after it are not start-up. Include it in one source of each program.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

class ExitOnExpose : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            if (auto* window = qobject_cast<QWindow*>(object); window && window->isExposed())
                std::_Exit(0);
        return false;
    }
};

inline void InstallExitOnExpose()
{
    qApp->installEventFilter(new ExitOnExpose);
    QTimer::singleShot(30000, [] { std::_Exit(2); }); // no window after 30 s: a failure, not a figure
}
Q_COREAPP_STARTUP_FUNCTION(InstallExitOnExpose)
