// The baseline of startup_bench: a bare Qt main window, ending when it is exposed.
#include "bench/ExitOnExpose.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return application.exec();
}
