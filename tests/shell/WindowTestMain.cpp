// The main of the window tests: one Qt application for all of them, ended after the last window.
#include "shell/CDapplixApp.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    theApp.CloseAllDocuments();
    return status;
}
