/*
 * Sends command numbers and window messages to small targets and checks which handler of their
 * message maps answers. A command goes through OnCmdMsg, which searches the target's own table and
 * then its base's, and a view passes on to its document what it does not handle. Window messages
 * go through OnWndMsg, which unpacks the two parameters for the handler and hands back its result.
 * Handlers leave a trace in a shared list or in their object, and the tests compare it with the
 * expected route.
 */
#include "platform/core/CCmdTarget.h"
#include "platform/core/CCmdUI.h"
#include "platform/core/CDocument.h"
#include "platform/core/CView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers append here in the order they run. The list outlives each test, so a test that reads it
// clears it first.
std::vector<const char*> calls;

// Command 1 has a handler only here, while command 2 has one here and another in the derived
// class.
class BaseTarget : public CCmdTarget {
public:
    void OnBaseOnly() { calls.push_back("base-only"); }
    void OnShared() { calls.push_back("base-shared"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseTarget, CCmdTarget)
    ON_COMMAND(1, &BaseTarget::OnBaseOnly)
    ON_COMMAND(2, &BaseTarget::OnShared)
END_MESSAGE_MAP()

class DerivedTarget : public BaseTarget {
public:
    // The base's handler is not virtual, so this one is reached through the derived table's entry
    // for command 2 and not by overriding.
    void OnShared() { calls.push_back("derived-shared"); }
    void OnRange(UINT id) { lastRangeId = id; }
    // The return value says whether the command was taken; FALSE leaves it unhandled although the
    // handler has run.
    BOOL OnMaybe(UINT id)
    {
        lastMaybeId = id;
        return accept;
    }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }

    UINT lastRangeId = 0;
    UINT lastMaybeId = 0;
    BOOL accept = TRUE;
    DECLARE_MESSAGE_MAP()
};

// Names BaseTarget as the table to search next. The range includes both ends, 10 and 13.
BEGIN_MESSAGE_MAP(DerivedTarget, BaseTarget)
    ON_COMMAND(2, &DerivedTarget::OnShared)
    ON_COMMAND_RANGE(10, 13, &DerivedTarget::OnRange)
    ON_COMMAND_EX(20, &DerivedTarget::OnMaybe)
    ON_UPDATE_COMMAND_UI(30, &DerivedTarget::OnUpdateChecked)
END_MESSAGE_MAP()

BOOL Send(CCmdTarget& target, UINT id)
{
    // The last null pointer asks for the handler to be run; with a handler info there, OnCmdMsg
    // only looks the handler up.
    return target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

// Command 2 stops at the derived entry, so "base-shared" is never recorded; command 1 is not in
// the derived table and is found in the base's.
TEST(MessageMap, DerivedEntriesComeBeforeTheBaseTable)
{
    calls.clear();
    DerivedTarget target;
    EXPECT_TRUE(Send(target, 2));
    EXPECT_TRUE(Send(target, 1));
    EXPECT_EQ(calls, (std::vector<const char*> { "derived-shared", "base-only" }));
}

TEST(MessageMap, RangeHandlersReceiveTheCommandNumber)
{
    DerivedTarget target;
    EXPECT_TRUE(Send(target, 12));
    EXPECT_EQ(target.lastRangeId, 12u);
    // 14 and 9 lie one past either end of the range 10 to 13.
    EXPECT_FALSE(Send(target, 14));
    EXPECT_FALSE(Send(target, 9));
}

TEST(MessageMap, ExtendedHandlerMayDeclineTheCommand)
{
    DerivedTarget target;
    target.accept = FALSE;
    EXPECT_FALSE(Send(target, 20));
    // The number was recorded, so the handler was called and declined, which differs from not
    // being found.
    EXPECT_EQ(target.lastMaybeId, 20u);
    target.accept = TRUE;
    EXPECT_TRUE(Send(target, 20));
}

TEST(MessageMap, HandlerQueryDoesNotRunTheHandler)
{
    calls.clear();
    DerivedTarget target;
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(target.OnCmdMsg(1, CN_COMMAND, nullptr, &info));
    // The query names the object that would handle the command, here the derived target even
    // though the entry stands in the base's table.
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_TRUE(calls.empty());
}

// 1 and 11 have command handlers, the latter through the range, and stay enabled. 99 has none and
// is disabled. 30 has only an update handler, which is enough to keep it enabled and sets its
// check.
TEST(MessageMap, UpdatePassDisablesExactlyTheCommandsWithoutHandler)
{
    DerivedTarget target;
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
    };
    for (const Case c : { Case { 1, TRUE, 0 }, Case { 11, TRUE, 0 }, Case { 99, FALSE, 0 }, Case { 30, TRUE, 1 } }) {
        CCmdUI ui(c.id);
        ui.DoUpdate(&target, TRUE);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    // With FALSE as the second argument, a command without a handler keeps its enabled state.
    CCmdUI keep(99);
    keep.DoUpdate(&target, FALSE);
    EXPECT_TRUE(keep.m_bEnabled);
}

class CreatingWindow : public CWnd {
public:
    // -1 is the answer to WM_CREATE that refuses the window, and 0 lets creation go on.
    int OnCreate(CREATESTRUCT* cs) { return cs->cx > 0 ? 0 : -1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreatingWindow, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(MessageMap, WindowMessagesReachTheirHandler)
{
    CreatingWindow window;
    CREATESTRUCT cs;
    // Neither return value of OnCreate is 7, so a result that was never written would show.
    LRESULT result = 7;
    ASSERT_TRUE(window.OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &result));
    EXPECT_EQ(result, -1);
    cs.cx = 10;
    ASSERT_TRUE(window.OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &result));
    EXPECT_EQ(result, 0);
    // The map has no entry for this message, so OnWndMsg reports it as not handled.
    EXPECT_FALSE(window.OnWndMsg(WM_ERASEBKGND, 0, 0, &result));
}

// Writes down what each mouse and key message brought.
class InputWindow : public CWnd {
public:
    void OnLButtonDown(UINT keys, CPoint point) { Heard("down", keys, point); }
    void OnMouseMove(UINT keys, CPoint point) { Heard("move", keys, point); }
    void OnLButtonUp(UINT keys, CPoint point) { Heard("up", keys, point); }
    // The answer depends on the sign of x, so the table below can check that both TRUE and FALSE
    // come back as the message's result.
    BOOL OnMouseWheel(UINT keys, short turn, CPoint point)
    {
        Heard("wheel " + std::to_string(turn), keys, point);
        return point.x >= 0;
    }
    void OnKeyDown(UINT key, UINT repeats, UINT flags)
    {
        heard.push_back("key " + std::to_string(key) + " " + std::to_string(repeats) + " " + std::to_string(flags));
    }
    std::vector<std::string> heard;
    DECLARE_MESSAGE_MAP()

private:
    // One line per message, "what keys x,y": a left press with Shift at (12, 34) gives "down 5
    // 12,34", from MK_LBUTTON 1 and MK_SHIFT 4.
    void Heard(const std::string& what, UINT keys, CPoint point)
    {
        heard.push_back(
            what + " " + std::to_string(keys) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
};

BEGIN_MESSAGE_MAP(InputWindow, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST(MessageMap, MouseAndKeyMessagesReachTheirHandlersUnpacked)
{
    // Coordinates and wheel turns are signed 16-bit halves: -240 travels as 65296 in the high word
    // of wParam and must come out as -240, with the keys in the low word. For a key, the low word
    // of lParam is the repeat count and the high word the flags, so 0x4000 arrives as 16384.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        std::string heard;
    } cases[] = {
        { WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 34), 0, "down 5 12,34" },
        { WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 32767), 0, "move 1 -3,32767" },
        { WM_LBUTTONUP, 0, MAKELPARAM(0, -32768), 0, "up 0 0,-32768" },
        { WM_MOUSEWHEEL, MK_CONTROL | static_cast<WPARAM>(static_cast<WORD>(-240)) << 16, MAKELPARAM(7, 8), TRUE,
            "wheel -240 8 7,8" },
        { WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, MAKELPARAM(-1, 8), FALSE, "wheel 120 0 -1,8" },
        { WM_KEYDOWN, VK_HOME, MAKELPARAM(1, 0x4000), 0, "key 36 1 16384" },
    };
    for (const auto& c : cases) {
        InputWindow window;
        // No case expects -5, so a result left untouched fails. The window is new for each case,
        // so exactly one line is heard.
        LRESULT result = -5;
        ASSERT_TRUE(window.OnWndMsg(c.message, c.wParam, c.lParam, &result)) << c.heard;
        EXPECT_EQ(window.heard, std::vector<std::string> { c.heard });
        EXPECT_EQ(result, c.result) << c.heard;
    }
}

// Command 5 is handled by the document alone; 6 is also in the view's table, which shows who is
// asked first.
class RouteDocument : public CDocument {
public:
    void OnDocCommand() { calls.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RouteDocument, CDocument)
    ON_COMMAND(5, &RouteDocument::OnDocCommand)
    ON_COMMAND(6, &RouteDocument::OnDocCommand)
END_MESSAGE_MAP()

class RouteView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnViewCommand() { calls.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RouteView, CView)
    ON_COMMAND(6, &RouteView::OnViewCommand)
END_MESSAGE_MAP()

TEST(CommandRoute, ViewFirstThenItsDocument)
{
    calls.clear();
    RouteDocument document;
    RouteView view;
    EXPECT_FALSE(Send(view, 5)); // no document yet: nobody handles it
    // From here on the view has a document to pass commands to, so the same command 5 now
    // succeeds.
    document.AddView(&view);
    EXPECT_TRUE(Send(view, 5));
    EXPECT_TRUE(Send(view, 6));
    EXPECT_FALSE(Send(view, 7));
    // Command 6 left only "view": once the view has handled a command, its document is not asked.
    // Command 7, known to neither, left nothing.
    EXPECT_EQ(calls, (std::vector<const char*> { "document", "view" }));
}

} // namespace
