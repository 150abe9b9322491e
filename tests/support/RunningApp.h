#pragma once
// The program started in this process as main() starts it, with a command line of the test's
// choosing, per-user settings that start empty, and the platform's messages on standard error so
// that no message box waits for an answer.
#include "engine/CDapplixDoc.h"
#include "export/PictureExport.h"
#include "platform/text/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/PrinterSetup.h"
#include "platform/ui/ResourceScript.h"
#include "render/CDapplixView.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/MessagesToStandardError.h"
#include "tests/support/PrintQString.h"
#include "window/CDapplixApp.h"
#include "window/CMainFrame.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class RunningApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceScript::Use(ResourceScript::kDefaultPath);
        QFile::remove(SettingsFile());
    }

    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        theApp.CloseAllDocuments();
        PrinterSetup::Reset();
        QFile::remove(SettingsFile());
    }

    static QString SettingsFile()
    {
        return QSettings(
            QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf16(CDapplixApp::kSettingsFolder), "Dapplix")
            .fileName();
    }

    // InitInstance with these arguments after the program's name.
    BOOL Start(const QStringList& arguments = {})
    {
        theApp.SetCommandLine(QStringList { "dapplix" } + arguments);
        const BOOL started = theApp.InitInstance();
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        window = frame ? frame->GetWindow() : nullptr;
        return started;
    }

    // The program's end, then a new start, as a user quits and runs it again.
    BOOL Restart(const QStringList& arguments = {})
    {
        theApp.ExitInstance();
        theApp.CloseAllDocuments();
        return Start(arguments);
    }

    // What the program said on standard error while action ran.
    static std::string StandardErrorOf(const std::function<void()>& action)
    {
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }

    CDapplixDoc* Document() const { return frame ? static_cast<CDapplixDoc*>(frame->GetActiveDocument()) : nullptr; }
    // The view's client area: the inside of its sunken edge.
    QImage Picture() const
    {
        auto* view = qobject_cast<QFrame*>(window->centralWidget());
        return view->grab(view->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the view draws for document at this size, made without a window.
    static QImage PictureOf(CDapplixDoc& document, QSize size)
    {
        CDapplixView view;
        document.AddView(&view);
        QTemporaryDir folder;
        const QString path = folder.filePath("picture.png");
        EXPECT_EQ(ErrorOrNone(ExportPicture(view, path.toStdString(), size.width(), size.height())), "");
        document.RemoveView(&view);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // Opens a menu from the keyboard, as Alt and its access letter do.
    QMenu* OpenMenu(Qt::Key letter)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, letter, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    // The item of command nID that the menu shows; a hidden one is not there for the user.
    static QAction* MenuAction(QMenu* menu, UINT nID)
    {
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->data().toUInt() == nID)
                return action;
        return nullptr;
    }

    // Where a test does not answer a box itself, the platform's messages go to standard error.
    MessagesToStandardError messages;
    CMainFrame* frame = nullptr;
    QMainWindow* window = nullptr;
};
