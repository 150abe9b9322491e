// The main of the window tests: one Qt application for all of them on the offscreen platform,
// per-user settings in a folder of this run (never the user's own), documents closed after the last test.
#include "shell/CDapplixApp.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    theApp.CloseAllDocuments();
    return status;
}
