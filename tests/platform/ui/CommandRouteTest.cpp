// A menu item and its key are enabled exactly while some target on the command route (view,
// document, frame, application) has a handler: a frame of the test's own, whose view moves between
// a document that copies and one that does not.
#include "platform/core/CDocument.h"
#include "platform/core/CView.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ResourceScript.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/PrintQString.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Ties the name IDR_ROUTE used in the script to the number that LoadFrame is given.
constexpr UINT kFrameResource = 1;
constexpr ResourceId kFrameResourceId[] = { { "IDR_ROUTE", kFrameResource } };

// One Edit menu with Copy and Paste, and their keys.
constexpr const char* kScript = R"json({
 "strings": { "IDR_ROUTE": "Route" },
 "menus": { "IDR_ROUTE": [ { "text": "编辑(&E)", "items": [ { "id": "ID_EDIT_COPY", "text": "复制(&C)\tCtrl+C" },
                                                     { "id": "ID_EDIT_PASTE", "text": "粘贴(&P)\tCtrl+V" } ] } ] },
 "accelerators": { "IDR_ROUTE": [ { "key": "C", "ctrl": true, "id": "ID_EDIT_COPY" },
                                  { "key": "V", "ctrl": true, "id": "ID_EDIT_PASTE" } ] }
})json";

// The frame creates its view from the runtime class, so the view must support dynamic creation. It
// handles no command itself, which leaves Copy to the document.
class PlainView : public CView {
    DECLARE_DYNCREATE(PlainView)
public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(PlainView, CView)

class CopyingDocument : public CDocument {
public:
    void OnEditCopy() { ++copies; }
    int copies = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

// This entry is what puts a Copy handler on the route; Paste has none in either document.
BEGIN_MESSAGE_MAP(CopyingDocument, CDocument)
    ON_COMMAND(ID_EDIT_COPY, &CopyingDocument::OnEditCopy)
END_MESSAGE_MAP()

class CommandRoute : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(folder.filePath("script.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kScript);
        file.close();
        // The names are registered before the script that uses them is chosen.
        ResourceScript::AddIds(kFrameResourceId);
        ResourceScript::Use(file.fileName());
        ASSERT_EQ(ErrorOrNone(ResourceScript::Get().Loaded()), "");

        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(PlainView);
        // The view starts on the document without a Copy handler, so a test that wants one has to
        // move it.
        context.m_pCurrentDoc = &plain;
        ASSERT_TRUE(frame.LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context));
        ASSERT_NE(frame.GetActiveView(), nullptr);
        window = frame.GetWindow();
        window->show();
        window->activateWindow();
        // Key presses reach the menus and shortcuts only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        // A test that failed halfway may leave its menu open, which would catch the next test's
        // keys.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Lets go of the script, whose folder is deleted along with the fixture.
        ResourceScript::Use(QString());
    }

    // The Edit menu opened from the keyboard, so the update pass runs as for a user.
    QMenu* OpenEditMenu()
    {
        // Alt+E follows from the &E in the menu's title in the script.
        QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        // Null if no menu opened, so callers check the result before using it.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void CloseMenu()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    // Finds an item by the command ID kept in the action's data, which does not depend on its text
    // or position. Returns null if no action carries the ID.
    QAction* Item(QMenu* menu, UINT nID)
    {
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == nID)
                return action;
        return nullptr;
    }

    void MoveViewTo(CDocument& document) { document.AddView(frame.GetActiveView()); }

    // Members are destroyed in reverse order, so the frame goes first, while the documents its
    // view may be attached to still exist, and the folder goes last.
    QTemporaryDir folder;
    CDocument plain;
    CopyingDocument copying;
    CFrameWnd frame;
    QMainWindow* window = nullptr;
};

TEST_F(CommandRoute, CopyIsGreyAndItsKeyInertWithoutAHandler)
{
    QMenu* edit = OpenEditMenu();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(Item(edit, ID_EDIT_COPY)->isEnabled());
    EXPECT_FALSE(Item(edit, ID_EDIT_PASTE)->isEnabled());
    CloseMenu();
    // The command is also sent straight to the frame, past menu and key, and must be reported as
    // unhandled.
    EXPECT_FALSE(frame.OnCommand(ID_EDIT_COPY));
}

TEST_F(CommandRoute, AHandlerOnTheRouteEnablesCopyAndItsKeyAndTakingItAwayGreysItAgain)
{
    MoveViewTo(copying);
    QMenu* edit = OpenEditMenu();
    ASSERT_NE(edit, nullptr);
    QAction* copy = Item(edit, ID_EDIT_COPY);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(Item(edit, ID_EDIT_PASTE)->isEnabled());
    // Triggering a disabled action does nothing, so the count below also shows that the item was
    // enabled. The menu stays open and has to be closed separately.
    copy->trigger();
    CloseMenu();
    EXPECT_EQ(copying.copies, 1);

    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copying.copies, 2);
    // Paste has no handler, so its key must leave the Copy count at 2.
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(copying.copies, 2);

    MoveViewTo(plain);
    // Reopening the menu runs the update pass again, now against the document without a handler.
    edit = OpenEditMenu();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(Item(edit, ID_EDIT_COPY)->isEnabled());
    CloseMenu();
    // The document that copies still exists but is off the route, so its count must stay at 2.
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copying.copies, 2);
}

} // namespace
