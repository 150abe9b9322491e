// The program's window as a user meets it: menus, keys, tool bar, status bar, About box, the
// frame's title and failure path, and a demonstration from the menu to the screen.
#include "cli/Resource.h"
#include "cli/Version.h"
#include "engine/CDapplixDoc.h"
#include "engine/LatticeDemonstration.h"
#include "engine/Tasks.h"
#include "platform/text/QtString.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/ViewWidget.h"
#include "render/LatticePainter.h"
#include "render/Painters.h"
#include "render/PictureTips.h"
#include "render/VerdictPainter.h"
#include "tests/support/CaseName.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/RunningApp.h"
#include "window/CDapplixApp.h"
#include "window/CMainFrame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Runs check on the modal dialog or message box that the next call opens, once it is up.
void WhenModalOpens(std::function<void(QWidget*)> check)
{
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(modal);
    });
}

// Starts the application with `text` saved as its resource script at `path`; start-up must fail.
// Returns the text of the message box that start-up shows.
QString FailedStartUpMessage(const QString& path, const QByteArray& text)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    script.close();
    ResourceScript::Use(path);
    QString message;
    WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    EXPECT_FALSE(theApp.InitInstance());
    ResourceScript::Use(ResourceScript::kDefaultPath);
    return message;
}

// The sum over the pixels of two images of one size of how far their colours lie apart.
int Difference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    int sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum;
}

class MainWindowTest : public RunningApp {
protected:
    void SetUp() override
    {
        RunningApp::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        SetLockKeyReader({});
        RunningApp::TearDown();
    }

    QWidget* ViewWidget() const { return window->centralWidget(); }
    QString MessagePane() const { return frame->GetStatusBar().GetPaneText(0); }
    // The text of the pane of this indicator; "?" when the bar has none.
    QString PaneText(UINT nID) const
    {
        const CStatusBar& bar = frame->GetStatusBar();
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetItemID(i) == nID)
                return bar.GetPaneText(i);
        return u"?"_s;
    }
    QMenu* Menu(int index) const { return window->menuBar()->actions().at(index)->menu(); }

    FloatingToolBar* Floating() const { return frame->GetToolBar().GetFloatingFrame(); }
    // Floats the tool bar with its frame over the middle of the view.
    void Float() const
    {
        Floating()->Float(ViewWidget()->mapToGlobal(ViewWidget()->rect().center()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Floating()));
    }
    QToolButton* FloatingButton(UINT nID) const
    {
        for (QToolButton* button : Floating()->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction()->data().toUInt() == nID)
                return button;
        return nullptr;
    }
};

// The Tasks menu holds the task table's items in its order.
TEST_F(MainWindowTest, MenuBarHasTheFiveMenusWithTheirItemsInOrder)
{
    const QStringList titles = { "文件(&F)", "编辑(&E)", "任务(&M)", "视图(&V)", "帮助(&H)" };
    QStringList taskItems;
    for (const Task& task : Tasks())
        taskItems << QString::fromUtf8(task.menuText);
    const QList<QStringList> items = {
        { "新建(&N)", "打开(&O)...", "保存(&S)", "另存为(&A)...", "", "打印(&P)...", "打印预览(&V)", "打印设置(&R)...",
            "", "最近的文件", "", "退出(&X)" },
        { "撤消(&U)", "", "剪切(&T)", "复制(&C)", "粘贴(&P)" },
        taskItems + QStringList { "", "设置种子..." },
        { "工具栏(&T)", "状态栏(&S)" },
        { "关于 Dapplix(&A)..." },
    };
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(menus[i]->text(), titles[i]);
        QStringList texts;
        for (QAction* action : menus[i]->menu()->actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? QString() : action->text());
        EXPECT_EQ(texts, items[i]) << titles[i].toStdString();
    }
}

// The window's own texts are Simplified Chinese in every locale, and set so: their Chinese in the
// Simplified Chinese face of the program's font, never in the Japanese, Traditional or Hong Kong
// one that the user's language would choose.
TEST_F(MainWindowTest, TheWindowsChineseIsSetInSimplifiedChineseForms)
{
    const auto chineseFaces = [](const QString& text, const QFont& font) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList faces;
        for (const QGlyphRun& run : layout.glyphRuns())
            if (run.rawFont().supportsCharacter(QChar(u'任')))
                faces << run.rawFont().familyName();
        return faces;
    };
    QMenu* tasks = Menu(2);
    const struct {
        const char* part;
        QString text;
        QFont font;
    } cases[] = {
        { "menu bar", window->menuBar()->actions().at(2)->text(), window->menuBar()->font() },
        { "menu", tasks->actions().at(0)->text(), tasks->font() },
        { "status bar", MessagePane(), window->statusBar()->font() },
        { "tool tip", frame->GetCommandAction(ID_FILE_NEW)->toolTip(), QApplication::font("QTipLabel") },
    };
    for (const auto& c : cases) {
        const QStringList faces = chineseFaces(c.text, c.font);
        EXPECT_FALSE(faces.isEmpty()) << c.part;
        for (const QString& face : faces)
            EXPECT_EQ(face, u"Noto Sans CJK SC"_s) << c.part << ": " << c.text.toStdString();
    }
    QStringList aboutFaces;
    WhenModalOpens([&](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>())
            if (label->text().contains(u'版'))
                aboutFaces = chineseFaces(label->text(), label->font());
        modal->close();
    });
    frame->OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(aboutFaces, QStringList { u"Noto Sans CJK SC"_s }) << aboutFaces.join(u", ").toStdString();
}

// An item shows its command's keys from the accelerator table, and is named without its mnemonic,
// key and ellipsis, as a screen reader and a tool button say it.
TEST_F(MainWindowTest, MenuItemsShowTheirKeysAndNameTheirCommands)
{
    struct Case {
        UINT nID;
        QList<QKeySequence> keys;
        QString name;
    };
    for (const Case& c : {
             Case { ID_FILE_NEW, { QKeySequence("Ctrl+N") }, "新建" },
             Case { ID_FILE_OPEN, { QKeySequence("Ctrl+O") }, "打开" },
             Case { ID_FILE_SAVE_AS, {}, "另存为" },
             Case { ID_EDIT_UNDO, { QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace") }, "撤消" },
             Case { ID_EDIT_PASTE, { QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins") }, "粘贴" },
             Case { ID_APP_ABOUT, {}, "关于 Dapplix" },
             Case { ID_VIEW_TOOLBAR, {}, "工具栏" },
         }) {
        QAction* action = frame->GetCommandAction(c.nID);
        EXPECT_EQ(action->shortcuts(), c.keys) << c.nID;
        EXPECT_EQ(action->iconText(), c.name) << c.nID;
    }
    EXPECT_EQ(frame->GetToolBar().GetWidget()->windowTitle(), "工具栏");
    EXPECT_EQ(Floating()->windowTitle(), "工具栏");
}

TEST_F(MainWindowTest, AltMOpensTheTasksMenu)
{
    QMenu* menu = OpenMenu(Qt::Key_M);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Menu(2));
}

TEST_F(MainWindowTest, EditItemsAreGreyAndRecentFilePlaceholderToo)
{
    QMenu* edit = OpenMenu(Qt::Key_E);
    ASSERT_EQ(edit, Menu(1));
    for (UINT nID : { ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE })
        EXPECT_FALSE(MenuAction(edit, nID)->isEnabled()) << nID;
    CloseMenus();

    QMenu* file = OpenMenu(Qt::Key_F);
    ASSERT_EQ(file, Menu(0));
    EXPECT_FALSE(MenuAction(file, ID_FILE_MRU_FILE1)->isEnabled());
    for (UINT nID : { ID_FILE_NEW, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_APP_EXIT })
        EXPECT_TRUE(MenuAction(file, nID)->isEnabled()) << nID;
}

TEST_F(MainWindowTest, EditKeysAndPaneKeysChangeNothing)
{
    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    QTest::keyClick(tasks, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Document()->Mode() == MODE_DISTRIBUTION; }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QImage before = ViewWidget()->grab().toImage();
    const int mode = Document()->Mode();
    const QList<std::pair<Qt::KeyboardModifiers, Qt::Key>> keys = {
        { Qt::ControlModifier, Qt::Key_Z },
        { Qt::ControlModifier, Qt::Key_X },
        { Qt::ControlModifier, Qt::Key_C },
        { Qt::ControlModifier, Qt::Key_V },
        { Qt::AltModifier, Qt::Key_Backspace },
        { Qt::ShiftModifier, Qt::Key_Delete },
        { Qt::ControlModifier, Qt::Key_Insert },
        { Qt::ShiftModifier, Qt::Key_Insert },
        { Qt::NoModifier, Qt::Key_F6 },
        { Qt::ShiftModifier, Qt::Key_F6 },
    };
    for (const auto& [modifiers, key] : keys)
        QTest::keyClick(window, key, modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Document()->Mode(), mode);
    EXPECT_EQ(ViewWidget()->grab().toImage(), before);
}

// In the window the spectral test's square zooms under the mouse wheel and Home shows the picture
// the command line exports again.
TEST_F(MainWindowTest, TheLatticesSquareZoomsUnderTheWheelAndHomeGoesBack)
{
    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    QAction* lattice = MenuAction(tasks, ID_TASK_LATTICE);
    ASSERT_NE(lattice, nullptr);
    lattice->trigger();
    CloseMenus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Document()->Mode() == MODE_LATTICE; }));
    auto* widget = static_cast<::ViewWidget*>(ViewWidget());
    auto& view = *static_cast<CDapplixView*>(widget->GetView());
    const QImage shown = Picture();
    EXPECT_EQ(shown, PictureOf(*Document(), shown.size()));
    const PeriodSquare before = view.LatticeSquare();

    CDC dc;
    dc.CreateSurface(static_cast<int>(view.GetDpiForWindow()));
    const CRect plot = LatticeLayoutOf(shown.width(), shown.height(), LatticeLineHeight(dc, view.m_font)).plots[1];
    const qreal ratio = widget->devicePixelRatio();
    const QPointF at = QPointF(widget->contentsRect().topLeft())
        + QPointF((plot.left + plot.right) / 2.0, (plot.top + plot.bottom) / 2.0) / ratio;
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 2 * WHEEL_DELTA), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    EXPECT_LT(view.LatticeSquare().side, before.side);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture() != shown; }));

    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Home);
    EXPECT_EQ(view.LatticeSquare().side, before.side);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture() == shown; }));
}

TEST_F(MainWindowTest, ThePictureSaysWhatItShowsInAToolTipAndToAScreenReader)
{
    frame->OnCommand(ID_TASK_RANDOM_TEST);
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    const QRect client = view->contentsRect();
    const CRect bar = HistogramBar(HistogramLayoutOf(*Document(), client.width(), client.height()), *Document(), 133);
    const QPoint pos = client.topLeft() + QPoint(bar.left, bar.bottom - 1);
    QHelpEvent event(QEvent::ToolTip, pos, view->mapToGlobal(pos));
    QApplication::sendEvent(view, &event);
    EXPECT_EQ(
        QToolTip::text(), QString("第 134 组 [0.665, 0.670)：%1 次（期望 50）").arg(Document()->BucketCount(133)));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "随机序列的分布情况：");
    EXPECT_EQ(accessible->text(QAccessible::Description), ToQString(PictureDescription(*Document())));
    EXPECT_TRUE(accessible->text(QAccessible::Description).startsWith("卡方 "));

    frame->OnCommand(ID_TASK_LASVEGAS);
    EXPECT_EQ(accessible->text(QAccessible::Name), ToQString(Document()->Caption()));
    EXPECT_TRUE(accessible->text(QAccessible::Description).startsWith("平均尝试次数 "));
}

// The status bar keeps one height whatever script its message is in (Chinese text is set in the
// fallback font, whose lines are taller), so the picture is never redrawn a pixel taller or shorter.
TEST_F(MainWindowTest, TheStatusBarKeepsOneHeightForChineseAndLatinMessages)
{
    std::set<int> barHeights, viewHeights;
    for (const QString& text : { QString("就绪"), QString("Sent to the printer PDF as job 1."), QString(),
             QString("已作为作业 2 发送到打印机 PDF。") }) {
        frame->SetMessageText(text);
        QCoreApplication::sendPostedEvents();
        window->layout()->activate();
        barHeights.insert(window->statusBar()->height());
        viewHeights.insert(ViewWidget()->height());
    }
    EXPECT_EQ(barHeights.size(), 1u);
    EXPECT_EQ(viewHeights.size(), 1u);
}

// A long prompt or message is cut at the window's edge: it never widens the window, which on a
// small or scaled screen would push the window's right side off it.
TEST_F(MainWindowTest, ALongMessageLeavesTheWindowsWidthAlone)
{
    window->resize(400, 300);
    window->layout()->activate();
    const int width = window->width(), minimum = window->minimumSizeHint().width();
    frame->SetMessageText((u"从每一个起始状态测试两个演示，并显示整体检验结果"_s).repeated(4));
    QCoreApplication::sendPostedEvents();
    window->layout()->activate();
    EXPECT_EQ(window->minimumSizeHint().width(), minimum);
    EXPECT_EQ(window->width(), width);
}

// With the focus the frame around the picture is in the style's focus colour, all round, and the
// picture keeps every pixel; without it the frame is the style's own again.
TEST_F(MainWindowTest, ThePictureShowsTheFocusAroundItAndKeepsItsPixels)
{
    frame->OnCommand(ID_TASK_RANDOM_TEST);
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    window->menuBar()->setFocus();
    const QImage unfocused = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    const QImage focused = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect picture = view->contentsRect();
    EXPECT_EQ(focused.copy(picture), unfocused.copy(picture));
    const QRgb highlight = view->palette().highlight().color().rgb();
    const QPoint middle = picture.center();
    for (const QPoint at : { QPoint(0, middle.y()), QPoint(focused.width() - 1, middle.y()), QPoint(middle.x(), 0),
             QPoint(middle.x(), focused.height() - 1), QPoint(picture.left() - 1, picture.top() - 1) }) {
        EXPECT_EQ(focused.pixel(at), highlight) << at.x() << "," << at.y();
        EXPECT_NE(unfocused.pixel(at), highlight) << at.x() << "," << at.y();
    }
    window->menuBar()->setFocus();
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), unfocused);
}

// Tab reaches the picture, so that a screen reader reads it, and leaves it again.
TEST_F(MainWindowTest, TabReachesThePicture)
{
    window->setFocus();
    QWidget* reached = nullptr;
    for (int press = 0; press < 5 && reached != ViewWidget(); ++press) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        reached = QApplication::focusWidget();
    }
    EXPECT_EQ(reached, ViewWidget());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(ViewWidget())->state().focused);
}

// Resting the mouse on another point of the picture with the same tip (the statistics, away from
// any bar) moves the tip there, as moving from bar to bar does.
TEST_F(MainWindowTest, TheStatisticsTipFollowsTheMouse)
{
    // A clock of its own: with another second's values a tall bar may reach either point.
    Document()->SetClock([] { return std::uint64_t { 0 }; });
    frame->OnCommand(ID_TASK_RANDOM_TEST);
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    const QRect client = view->contentsRect();
    QWidget* tip = nullptr;
    std::vector<QPoint> shownAt;
    // One above the other: the screen's edge, which moves a long tip aside, is no nearer to one.
    for (const QPoint pos :
        { client.topLeft() + QPoint(client.width() / 4, 40), client.topLeft() + QPoint(client.width() / 4, 90) }) {
        QHelpEvent event(QEvent::ToolTip, pos, view->mapToGlobal(pos));
        QApplication::sendEvent(view, &event);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), ToQString(PictureDescription(*Document())));
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->inherits("QTipLabel") && shown->isVisible())
                tip = shown;
        ASSERT_NE(tip, nullptr);
        shownAt.push_back(tip->pos() - view->mapToGlobal(pos));
    }
    EXPECT_EQ(shownAt[0], shownAt[1]) << "the tip stayed where it first appeared";
}

// The key is the item's shortcut and runs the command once.
TEST_F(MainWindowTest, CtrlNResetsTheDocumentAfterADemonstration)
{
    frame->OnCommand(ID_TASK_LASVEGAS);
    ASSERT_EQ(Document()->Mode(), MODE_COLORING);
    CDapplixDoc* document = Document();
    int itemTriggered = 0;
    QObject::connect(frame->GetCommandAction(ID_FILE_NEW), &QAction::triggered, [&itemTriggered] { ++itemTriggered; });
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(itemTriggered, 1);
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
    EXPECT_EQ(Document()->Caption(), CString(u"请在任务菜单中选择演示"));
}

TEST_F(MainWindowTest, ToolBarHasTenItemsWithTheirToolTipsAndEditButtonsGrey)
{
    theApp.OnIdle(0);
    const QList<QAction*> actions = frame->GetToolBar().GetWidget()->actions();
    const QList<UINT> ids = { ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
        ID_FILE_PRINT, ID_APP_ABOUT };
    const QStringList tips = { "新建", "打开", "保存", "", "剪切", "复制", "粘贴", "", "打印", "关于" };
    ASSERT_EQ(actions.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(actions[i]->isSeparator(), ids[i] == 0) << i;
        if (ids[i] == 0)
            continue;
        EXPECT_EQ(actions[i]->data().toUInt(), ids[i]);
        EXPECT_EQ(actions[i]->toolTip(), tips[i]);
        EXPECT_FALSE(actions[i]->icon().isNull());
        const bool editing = ids[i] == ID_EDIT_CUT || ids[i] == ID_EDIT_COPY || ids[i] == ID_EDIT_PASTE;
        EXPECT_EQ(actions[i]->isEnabled(), !editing) << ids[i];
    }
}

// Each button shows the strip's own 16 x 15 image on an ordinary screen and the double-size
// drawing (not the small one blown up) on a screen of twice the density or between.
TEST_F(MainWindowTest, ToolBarButtonsHaveArtworkForEveryPixelDensity)
{
    const QImage doubleStrip(":/resources/toolbar128@2x.png");
    ASSERT_EQ(doubleStrip.size(), QSize(8 * 32, 30));
    int button = 0;
    for (QAction* action : frame->GetToolBar().GetWidget()->actions()) {
        if (action->isSeparator())
            continue;
        const QPixmap normal = action->icon().pixmap(QSize(16, 15), 1.0);
        EXPECT_EQ(normal.size(), QSize(16, 15)) << button;
        const QPixmap dense = action->icon().pixmap(QSize(16, 15), 2.0);
        EXPECT_EQ(dense.size(), QSize(32, 30)) << button;
        EXPECT_EQ(dense.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            doubleStrip.copy(button * 32, 0, 32, 30).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << button;
        // Between the two densities the double-size drawing is scaled down, not the small one up.
        const QImage between = action->icon().pixmap(QSize(16, 15), 1.5).toImage();
        const auto scaled = [&between](const QImage& art) {
            return art.scaled(between.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        EXPECT_LT(Difference(between, scaled(doubleStrip.copy(button * 32, 0, 32, 30))),
            Difference(between, scaled(normal.toImage())))
            << button;
        ++button;
    }
    EXPECT_EQ(button, 8);
}

TEST_F(MainWindowTest, MessagePaneShowsPromptsOfHighlightedItemsAndReadyWhenIdle)
{
    EXPECT_EQ(MessagePane(), "就绪");

    QMenu* file = OpenMenu(Qt::Key_F);
    ASSERT_NE(file, nullptr);
    file->setActiveAction(MenuAction(file, ID_FILE_NEW));
    EXPECT_EQ(MessagePane(), "创建新文档");
    CloseMenus();
    EXPECT_EQ(MessagePane(), "就绪");

    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    tasks->setActiveAction(MenuAction(tasks, ID_TASK_LASVEGAS));
    EXPECT_EQ(MessagePane(), "");
    tasks->setActiveAction(MenuAction(tasks, ID_TASK_RANDOM_TEST));
    EXPECT_EQ(MessagePane(), "");
    CloseMenus();
    EXPECT_EQ(MessagePane(), "就绪");
}

// Each task of the table is an item of the Tasks menu, handled, with its prompt in the message pane.
TEST_F(MainWindowTest, EveryTaskIsATasksMenuItemWithItsPrompt)
{
    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    for (const Task& task : Tasks()) {
        QAction* item = MenuAction(tasks, task.command);
        ASSERT_NE(item, nullptr) << task.idName << " is not in the Tasks menu";
        tasks->setActiveAction(item);
        EXPECT_EQ(MessagePane(), QString::fromUtf8(task.prompt).section(u'\n', 0, 0)) << task.idName;
        AFX_CMDHANDLERINFO handler;
        EXPECT_TRUE(frame->OnCmdMsg(task.command, CN_COMMAND, nullptr, &handler)) << task.idName;
    }
    CloseMenus();
}

// ← and → move to the neighbouring menu with its first item highlighted: the pane keeps that
// item's prompt once the menu left behind has closed.
TEST_F(MainWindowTest, MessagePaneKeepsThePromptWhenMovingBetweenMenus)
{
    QMenu* file = OpenMenu(Qt::Key_F);
    ASSERT_EQ(file, Menu(0));
    struct Step {
        Qt::Key key;
        int menu;
        const char* prompt;
    };
    for (const Step& step : { Step { Qt::Key_Right, 1, "撤消上一操作" }, Step { Qt::Key_Left, 0, "创建新文档" },
             Step { Qt::Key_Left, 4, "显示程序信息、版本号和版权" } }) {
        QTest::keyClick(QApplication::activePopupWidget(), step.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == Menu(step.menu); }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(MessagePane(), step.prompt) << step.menu;
    }
    CloseMenus();
    QCoreApplication::processEvents();
    EXPECT_EQ(MessagePane(), "就绪");
}

// A greyed item can be highlighted, and shows its prompt, from the keyboard and from the program.
TEST_F(MainWindowTest, GreyedItemsShowTheirPromptWhileHighlighted)
{
    QMenu* edit = OpenMenu(Qt::Key_E);
    ASSERT_EQ(edit, Menu(1));
    ASSERT_FALSE(MenuAction(edit, ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(edit->activeAction(), MenuAction(edit, ID_EDIT_UNDO));
    EXPECT_EQ(MessagePane(), "撤消上一操作");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->activeAction(), MenuAction(edit, ID_EDIT_CUT));
    EXPECT_EQ(MessagePane(), "剪切选定内容并将其放到剪贴板上");
    edit->setActiveAction(MenuAction(edit, ID_EDIT_PASTE));
    EXPECT_EQ(MessagePane(), "插入剪贴板内容");
}

// Where the keyboard is in the menus shows: Alt alone or F10 highlights the menu bar's first title, and a
// greyed item the arrows land on is framed while its text stays grey.
TEST_F(MainWindowTest, TheKeyboardsPlaceInTheMenusShows)
{
    QMenuBar* bar = window->menuBar();
    const QRect first = bar->actionGeometry(bar->actions().first());
    const QImage idle = bar->grab(first).toImage();
    for (const auto& [key, name] : { std::pair { Qt::Key_Alt, "Alt" }, { Qt::Key_F10, "F10" } }) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyPress(window, key);
        QTest::keyRelease(window, key);
        ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->hasFocus(); })) << name << " did not reach the menu bar";
        EXPECT_EQ(bar->activeAction(), bar->actions().first()) << name;
        EXPECT_NE(bar->grab(first).toImage(), idle) << name << ": the first title does not show the keyboard";
        QTest::keyClick(bar, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([bar] { return !bar->hasFocus(); })) << name << ": Esc left the keyboard mode";
    }

    QMenu* edit = OpenMenu(Qt::Key_E);
    ASSERT_NE(edit, nullptr);
    QAction* undo = MenuAction(edit, ID_EDIT_UNDO);
    ASSERT_EQ(edit->activeAction(), undo);
    ASSERT_FALSE(undo->isEnabled());
    const QRect item = edit->actionGeometry(undo);
    const QImage highlighted = edit->grab(item).toImage();
    edit->setActiveAction(MenuAction(edit, ID_EDIT_CUT));
    EXPECT_NE(edit->grab(item).toImage(), highlighted) << "the greyed item looks the same highlighted or not";
    CloseMenus();
}

TEST_F(MainWindowTest, MessagePaneFollowsTheMouseOverTheNewButton)
{
    QToolBar* bar = frame->GetToolBar().GetWidget();
    for (const bool floating : { false, true }) {
        if (floating)
            Float();
        QWidget* newButton = floating ? FloatingButton(ID_FILE_NEW) : bar->widgetForAction(bar->actions().at(0));
        ASSERT_NE(newButton, nullptr);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(newButton, &enter);
        EXPECT_EQ(MessagePane(), "创建新文档") << floating;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(newButton, &leave);
        EXPECT_EQ(MessagePane(), "就绪") << floating;
    }
}

TEST_F(MainWindowTest, ViewItemsAreCheckedExactlyWhileTheirBarIsVisible)
{
    struct Case {
        UINT nID;
        QWidget* bar;
    };
    for (const Case& c : { Case { ID_VIEW_TOOLBAR, frame->GetToolBar().GetWidget() },
             Case { ID_VIEW_STATUS_BAR, frame->GetStatusBar().GetWidget() } }) {
        QMenu* view = OpenMenu(Qt::Key_V);
        ASSERT_NE(view, nullptr);
        QAction* item = MenuAction(view, c.nID);
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        CloseMenus();
        EXPECT_FALSE(c.bar->isVisible());

        view = OpenMenu(Qt::Key_V);
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        CloseMenus();
        EXPECT_TRUE(c.bar->isVisible());

        c.bar->hide(); // as a floating bar's own close box does
        OpenMenu(Qt::Key_V);
        EXPECT_FALSE(item->isChecked());
        CloseMenus();
        c.bar->show();
    }
}

TEST_F(MainWindowTest, LockPanesShowTheirTextOnlyWhileTheLockIsOn)
{
    SetLockKeyReader([](UINT nID) { return nID == ID_INDICATOR_CAPS || nID == ID_INDICATOR_SCRL; });
    theApp.OnIdle(0);
    EXPECT_EQ(PaneText(ID_INDICATOR_CAPS), "CAP");
    EXPECT_EQ(PaneText(ID_INDICATOR_NUM), "");
    EXPECT_EQ(PaneText(ID_INDICATOR_SCRL), "SCRL");

    SetLockKeyReader([](UINT nID) { return nID == ID_INDICATOR_NUM; });
    theApp.OnIdle(0);
    EXPECT_EQ(PaneText(ID_INDICATOR_CAPS), "");
    EXPECT_EQ(PaneText(ID_INDICATOR_NUM), "NUM");
    EXPECT_EQ(PaneText(ID_INDICATOR_SCRL), "");
}

TEST_F(MainWindowTest, TitleNamesTheUntitledDocumentThenTheProgram)
{
    EXPECT_EQ(window->windowTitle(), "Untitled - Dapplix");
    EXPECT_TRUE(frame->GetToolBar().GetWidget()->isVisible());
    EXPECT_EQ(window->toolBarArea(frame->GetToolBar().GetWidget()), Qt::TopToolBarArea);
    EXPECT_EQ(window->statusBar(), frame->GetStatusBar().GetWidget());
}

TEST_F(MainWindowTest, ToolBarDocksOnEverySideAndFloats)
{
    QToolBar* bar = frame->GetToolBar().GetWidget();
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isFloatable());
    for (Qt::ToolBarArea area :
        { Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea, Qt::TopToolBarArea })
        EXPECT_TRUE(bar->isAreaAllowed(area)) << area;
}

TEST_F(MainWindowTest, FloatingButtonsKeepTheirToolTipsAndGreyEditButtons)
{
    Float();
    theApp.OnIdle(0);
    EXPECT_EQ(FloatingButton(ID_FILE_NEW)->toolTip(), "新建");
    EXPECT_TRUE(FloatingButton(ID_FILE_NEW)->isEnabled());
    for (UINT nID : { ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE })
        EXPECT_FALSE(FloatingButton(nID)->isEnabled()) << nID;
    EXPECT_FALSE(FloatingButton(ID_APP_ABOUT)->icon().isNull());
}

// The close box hides the floating bar; the View item brings it back where it floated.
TEST_F(MainWindowTest, ViewToolBarItemFollowsTheFloatingBar)
{
    Float();
    QMenu* view = OpenMenu(Qt::Key_V);
    ASSERT_NE(view, nullptr);
    QAction* item = MenuAction(view, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(item->isChecked());
    CloseMenus();

    const QPoint where = Floating()->pos();
    auto* closeBox = Floating()->childAt(Floating()->CaptionRect().topRight() + QPoint(-2, 2));
    ASSERT_NE(qobject_cast<QToolButton*>(closeBox), nullptr);
    QTest::mouseClick(closeBox, Qt::LeftButton);
    EXPECT_FALSE(Floating()->isVisible());
    OpenMenu(Qt::Key_V);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    CloseMenus();
    EXPECT_TRUE(Floating()->isVisible());
    EXPECT_EQ(Floating()->pos(), where);
    EXPECT_FALSE(frame->GetToolBar().GetWidget()->isVisible());
}

// The view sits in a sunken edge; its client area, which OnDraw fills, is the inside of that edge.
TEST_F(MainWindowTest, TheViewHasASunkenClientEdge)
{
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frameShadow(), QFrame::Sunken);
    ASSERT_GT(view->frameWidth(), 0);
    const QRect inside = view->contentsRect();
    EXPECT_EQ(inside, view->rect().marginsRemoved(QMargins(1, 1, 1, 1) * view->frameWidth()));
    CRect client;
    frame->GetActiveView()->GetClientRect(&client);
    EXPECT_EQ(QSize(client.Width(), client.Height()), inside.size());

    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(inside), PictureOf(*Document(), inside.size()));
    const int middle = shown.height() / 2;
    EXPECT_NE(shown.pixel(0, middle), shown.pixel(inside.left(), middle)) << "no edge drawn";
}

// Return on the first item and then on the one below it run the table's first two demonstrations.
TEST_F(MainWindowTest, TasksItemsChosenByKeyboardChangeThePicture)
{
    const Task& first = Tasks()[0];
    const Task& second = Tasks()[1];
    ASSERT_TRUE(first.show && second.show);
    const QImage reset = ViewWidget()->grab().toImage();

    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    QTest::keyClick(tasks, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this, &first] { return Document()->Mode() == first.mode; }));
    const QImage firstPicture = ViewWidget()->grab().toImage();
    EXPECT_NE(firstPicture, reset);

    tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->activeAction(), MenuAction(tasks, first.command));
    QTest::keyClick(tasks, Qt::Key_Down);
    ASSERT_EQ(tasks->activeAction(), MenuAction(tasks, second.command));
    QTest::keyClick(tasks, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this, &second] { return Document()->Mode() == second.mode; }));
    EXPECT_NE(ViewWidget()->grab().toImage(), firstPicture);
}

// Tasks › 测试整个周期 works off the window's thread, its progress in the message pane, and ends
// with the verdict of all 16777216 starting states; the pane then says it is idle again.
TEST_F(MainWindowTest, WholePeriodShowsItsProgressThenTheVerdict)
{
    const QString idle = MessagePane();
    const QImage reset = ViewWidget()->grab().toImage();
    QMenu* tasks = OpenMenu(Qt::Key_M);
    ASSERT_NE(tasks, nullptr);
    QAction* item = MenuAction(tasks, ID_TASK_WHOLE_PERIOD);
    ASSERT_NE(item, nullptr);
    CloseMenus();
    item->trigger();
    EXPECT_EQ(MessagePane(), u"正在测试整个周期（按Esc键取消）"_s);
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
    // While it runs its item is checked and cannot be chosen again, and a screen reader reads how
    // far it is as progress.
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(item->isEnabled());
    auto* progress = window->statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisibleTo(window));
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(progress);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->role(), QAccessible::ProgressBar);
    EXPECT_EQ(reading->text(QAccessible::Name), u"测试整个周期"_s);
    ASSERT_NE(reading->valueInterface(), nullptr);
    EXPECT_EQ(reading->valueInterface()->maximumValue().toInt(), 100);
    EXPECT_EQ(reading->valueInterface()->currentValue().toInt(), progress->value());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Document()->Mode() == MODE_VERDICT; }, 60000));
    EXPECT_EQ(window->statusBar()->findChild<QProgressBar*>(), nullptr);
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(Document()->Caption().str(), u"种子0至16777215的整体检验结果：");
    ASSERT_TRUE(Document()->VerdictDistribution() && Document()->VerdictLasVegas());
    EXPECT_EQ(Document()->VerdictDistribution()->seeds, 16777216u);
    EXPECT_EQ(Document()->VerdictLasVegas()->mostAttempts, 4);
    EXPECT_EQ(MessagePane(), idle);
    EXPECT_NE(ViewWidget()->grab().toImage(), reset);

    // The tool tip of a bin, and the description a screen reader reads.
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    const QRect client = view->contentsRect();
    const std::vector<VerdictPanel> panels
        = VerdictPanelsOf(*Document(), client.width(), client.height(), int(window->logicalDpiY()));
    ASSERT_EQ(panels.size(), 2u);
    const CRect bin = VerdictBar(panels[0].layout, 19, kPValueBins, panels[0].shares[19]);
    const QPoint pos = client.topLeft() + QPoint(bin.left, bin.bottom - 1);
    QHelpEvent event(QEvent::ToolTip, pos, view->mapToGlobal(pos));
    QApplication::sendEvent(view, &event);
    EXPECT_EQ(QToolTip::text(), "p值0.95至1.00：5.61%的种子（公平的生成器：5.00%）");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "种子0至16777215的整体检验结果：");
    EXPECT_TRUE(accessible->text(QAccessible::Description).contains("p值低于0.01的种子占1.25%"))
        << accessible->text(QAccessible::Description).toStdString();
}

// Esc stops it: the picture shown before stays, and the pane says the test was stopped.
TEST_F(MainWindowTest, EscStopsTheWholePeriodAndKeepsThePicture)
{
    ASSERT_TRUE(frame->OnCommand(ID_TASK_RANDOM_TEST));
    const QImage histogram = ViewWidget()->grab().toImage();
    ASSERT_TRUE(frame->OnCommand(ID_TASK_WHOLE_PERIOD));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->GetWholePeriodTask()->IsRunning(); }, 60000));
    EXPECT_EQ(MessagePane(), u"已取消测试整个周期"_s);
    EXPECT_EQ(Document()->Mode(), MODE_DISTRIBUTION);
    EXPECT_EQ(ViewWidget()->grab().toImage(), histogram);
}

// A command that changes the document while the whole period is tested stops the test: its verdict
// never replaces the picture chosen since, and the status bar no longer shows its progress.
TEST_F(MainWindowTest, AChangeOfTheDocumentStopsTheWholePeriod)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"文档.dpx"_s);
    QFile(file).open(QIODevice::WriteOnly);
    const struct {
        const char* name;
        std::function<void()> change;
        DemonstrationMode shown;
    } cases[] = {
        { "the distribution test", [this] { frame->OnCommand(ID_TASK_RANDOM_TEST); }, MODE_DISTRIBUTION },
        { "the colouring", [this] { frame->OnCommand(ID_TASK_LASVEGAS); }, MODE_COLORING },
        { "File › New", [this] { frame->OnCommand(ID_FILE_NEW); }, MODE_NONE },
        { "a file opened", [&] { theApp.OpenDocumentFile(FromQString(file)); }, MODE_NONE },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(frame->OnCommand(ID_FILE_NEW)) << c.name;
        ASSERT_TRUE(frame->OnCommand(ID_TASK_WHOLE_PERIOD)) << c.name;
        c.change();
        const QImage chosen = ViewWidget()->grab().toImage();
        const WholePeriodTask* task = frame->GetWholePeriodTask();
        ASSERT_TRUE(QTest::qWaitFor([task] { return task->IsOver(); }, 60000)) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(Document()->Mode(), c.shown) << c.name;
        EXPECT_EQ(ViewWidget()->grab().toImage(), chosen) << c.name;
        EXPECT_EQ(MessagePane(), u"测试整个周期已停止：文档已更改"_s) << c.name;
        EXPECT_EQ(window->statusBar()->findChild<QProgressBar*>(), nullptr) << c.name;
        frame->OnIdleUpdateCmdUI();
        EXPECT_TRUE(frame->GetCommandAction(ID_TASK_WHOLE_PERIOD)->isEnabled()) << c.name;
    }
}

// A preview opened while the whole period is tested keeps the picture it opened with, whatever
// its zoom; the verdict comes once the preview is closed.
TEST_F(MainWindowTest, APreviewKeepsItsPictureWhileTheWholePeriodEnds)
{
    ASSERT_TRUE(frame->OnCommand(ID_TASK_RANDOM_TEST));
    ASSERT_TRUE(frame->OnCommand(ID_TASK_WHOLE_PERIOD));
    QImage opened, afterTheEnd;
    WhenModalOpens([&](QWidget* modal) {
        auto* pages = modal->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        // The page's top left corner, where the picture is; a page shown at another zoom is made
        // again once the paint is over.
        const auto shown = [pages] {
            pages->grab();
            QCoreApplication::processEvents();
            for (QScrollBar* bar : pages->findChildren<QScrollBar*>())
                bar->setValue(bar->minimum());
            return pages->grab().toImage();
        };
        pages->setZoomFactor(1);
        opened = shown();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return MessagePane() == u"测试整个周期已完成：关闭对话框后显示结果"_s; }, 60000));
        pages->setZoomFactor(2);
        shown();
        pages->setZoomFactor(1);
        afterTheEnd = shown();
        modal->close();
    });
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(afterTheEnd, opened);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Document()->Mode() == MODE_VERDICT; }, 60000));
}

class AboutBoxTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AboutBoxTest, ShowsDialog100AndClosesBackToTheMainWindow)
{
    const std::string closer = GetParam();
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "关于 Dapplix");
        EXPECT_EQ(dialog->parentWidget(), window);
        auto* ok = dialog->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), u"确定"_s);
        EXPECT_TRUE(ok->isDefault());
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QString("Dapplix %1 版").arg(QString(kVersionText).section('.', 0, 1))))
            << texts.join(" | ").toStdString();
        checked = true;
        if (closer == "ok")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (closer == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    frame->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Closers, AboutBoxTest, ::testing::Values("ok", "escape", "closeBox"),
    [](const testing::TestParamInfo<const char*>& testCase) { return CaseName(testCase.param); });

// What `dapplix --run task --seed seed --export` writes at this size.
QImage CommandLinePicture(const QString& task, std::uint64_t seed, QSize size)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("picture.png");
    QProcess program;
    program.start(DAPPLIX_EXECUTABLE,
        { "--run", task, "--seed", QString::number(seed), "--export", path, "--size",
            QString("%1x%2").arg(size.width()).arg(size.height()) });
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Answers the seed dialog: the number button, then each text in turn with OK. Every text but the
// last must be refused, the dialog staying open with the reason shown.
void AnswerSeedDialog(const QStringList& texts)
{
    WhenModalOpens([texts](QWidget* modal) {
        ASSERT_EQ(modal->windowTitle(), "设置种子");
        auto* number = modal->findChild<QAbstractButton*>("number");
        auto* seed = modal->findChild<QLineEdit*>("seed");
        auto* problem = modal->findChild<QLabel*>("problem");
        auto* ok = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(number && seed && problem && ok);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(number)->text(QAccessible::Name), "使用这个种子");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(seed)->text(QAccessible::Name), "种子");
        EXPECT_FALSE(seed->isEnabled());
        number->click();
        ASSERT_TRUE(seed->isEnabled());
        for (const QString& text : texts) {
            seed->setText(text);
            ok->click();
            if (text == texts.back())
                break;
            EXPECT_TRUE(modal->isVisible()) << text.toStdString() << " was taken as a seed";
            EXPECT_TRUE(problem->isVisibleTo(modal)) << text.toStdString();
            EXPECT_EQ(problem->text(), "种子须是 0 至 18446744073709551615 之间的整数。");
        }
        EXPECT_FALSE(modal->isVisible()) << texts.back().toStdString() << " was refused";
    });
}

// The dialog's buttons speak its own language, as the About box's do, whatever the locale.
TEST_F(MainWindowTest, TheSeedDialogsButtonsAreChineseLikeItsText)
{
    WhenModalOpens([](QWidget* modal) {
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), u"确定"_s);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
        qobject_cast<QDialog*>(modal)->reject();
    });
    frame->OnCommand(ID_TASK_SEED);
}

// A seed the user chooses makes each demonstration the picture `--seed` makes, to the pixel, and
// the status bar and the statistics tip name it, across File › New; the clock again names its own reading.
TEST_F(MainWindowTest, AChosenSeedMakesTheCommandLinesPicture)
{
    constexpr std::uint64_t seed = 18446744073709551615u;
    AnswerSeedDialog(
        { "", "-1", "18446744073709551616", "12a", "0x10", "1 2", "１８４４６７４４０７３７０９５５１６１５" });
    frame->OnCommand(ID_TASK_SEED);
    ASSERT_EQ(Document()->ChosenSeed(), std::optional(seed));
    frame->OnCommand(ID_FILE_NEW);
    auto* view = qobject_cast<QFrame*>(ViewWidget());
    for (const auto& [command, task] :
        { std::pair { ID_TASK_RANDOM_TEST, "random" }, { ID_TASK_LASVEGAS, "lasvegas" } }) {
        frame->OnCommand(command);
        theApp.OnIdle(0);
        const QImage shown = view->grab(view->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, CommandLinePicture(task, seed, view->contentsRect().size())) << task;
        EXPECT_EQ(PaneText(ID_INDICATOR_SEED), "种子：18446744073709551615") << task;
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), view->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(view, &event);
        EXPECT_TRUE(QToolTip::text().endsWith("种子：18446744073709551615")) << QToolTip::text().toStdString();
    }

    WhenModalOpens([](QWidget* modal) {
        auto* field = modal->findChild<QLineEdit*>("seed");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), "18446744073709551615");
        modal->findChild<QAbstractButton*>("clock")->click();
        EXPECT_FALSE(field->isEnabled());
        qobject_cast<QDialog*>(modal)->accept();
    });
    frame->OnCommand(ID_TASK_SEED);
    EXPECT_EQ(Document()->ChosenSeed(), std::nullopt);
    frame->OnCommand(ID_FILE_NEW);
    theApp.OnIdle(0);
    EXPECT_EQ(PaneText(ID_INDICATOR_SEED), "");
    const auto before = static_cast<std::uint64_t>(std::time(nullptr));
    frame->OnCommand(ID_TASK_RANDOM_TEST);
    theApp.OnIdle(0);
    const std::optional<std::uint64_t> read = Document()->PictureSeed();
    ASSERT_TRUE(read.has_value());
    EXPECT_GE(*read, before);
    EXPECT_EQ(PaneText(ID_INDICATOR_SEED), QString("种子：%1").arg(*read));
}

// A screen reader hears a button whose text ends in a mnemonic in brackets, as Chinese texts put
// it, without the mnemonic, in any dialog: Qt's dialogs are named as they show too.
TEST_F(MainWindowTest, ButtonsAreNamedWithoutTheirBracketedMnemonic)
{
    QDialog dialog(window);
    auto* portrait = new QRadioButton(u"纵向(&P)"_s, &dialog);
    auto* named = new QPushButton(u"打印(&P)"_s, &dialog);
    named->setAccessibleName(u"打印这一页"_s);
    dialog.show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(portrait)->text(QAccessible::Name), "纵向");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name), "打印这一页");
    dialog.close();
}

// A dialog of fixed content has neither a minimise nor a maximise button, and one size.
TEST_F(MainWindowTest, DialogsOfFixedContentKeepOneSizeWithoutMinimiseOrMaximise)
{
    for (const UINT command : { ID_APP_ABOUT, ID_FILE_PRINT_SETUP, ID_TASK_SEED }) {
        bool shown = false;
        WhenModalOpens([&](QWidget* modal) {
            shown = true;
            const Qt::WindowFlags flags = modal->windowFlags();
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << command;
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << command;
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << command;
            EXPECT_EQ(modal->minimumSize(), modal->maximumSize()) << command;
            modal->close();
        });
        frame->OnCommand(command);
        EXPECT_TRUE(shown) << command;
    }
}

TEST_F(MainWindowTest, AboutBoxMeasures235By55DialogUnits)
{
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const QFontMetrics metrics(dialog->font());
        const int baseX
            = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
        EXPECT_EQ(dialog->width(), (235 * baseX + 2) / 4);
        EXPECT_EQ(dialog->height(), (55 * metrics.height() + 4) / 8);
        EXPECT_GT(dialog->width(), dialog->height());
        dialog->reject();
    });
    frame->OnCommand(ID_APP_ABOUT);
}

// The page choice saved by an earlier session is the one the preview opens with, in its pages and
// in the button shown pressed.
TEST_F(MainWindowTest, PreviewOpensWithTheSavedPageChoicePressed)
{
    struct Case {
        const char* saved;
        QPrintPreviewWidget::ViewMode opensWith;
        const char* pressed;
        const char* released;
    };
    const Case cases[] = {
        { "2", QPrintPreviewWidget::FacingPagesView, "Show facing pages", "Show single page" },
        { "1", QPrintPreviewWidget::SinglePageView, "Show single page", "Show facing pages" },
    };
    for (const Case& c : cases) {
        theApp.ExitInstance();
        theApp.CloseAllDocuments();
        {
            QSettings settings(SettingsFile(), QSettings::NativeFormat);
            settings.setValue("Settings/PreviewPages", c.saved);
        }
        ASSERT_TRUE(Start());
        std::map<QString, bool> buttons;
        QPrintPreviewWidget::ViewMode shown {};
        WhenModalOpens([&](QWidget* modal) {
            auto* pages = modal->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            shown = pages->viewMode();
            for (const QToolButton* button : modal->findChildren<QToolButton*>())
                if (button->defaultAction())
                    buttons[button->defaultAction()->text()] = button->isChecked();
            modal->close();
        });
        frame->OnCommand(ID_FILE_PRINT_PREVIEW);
        EXPECT_EQ(shown, c.opensWith) << c.saved;
        EXPECT_TRUE(buttons[c.pressed]) << c.saved;
        EXPECT_FALSE(buttons[c.released]) << c.saved;
    }
}

// Tab goes through the preview's buttons too, Print among them, and Print has the window's key.
TEST_F(MainWindowTest, ThePreviewsButtonsAreReachedByKeys)
{
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    std::set<QString> reached;
    QList<QKeySequence> printKeys;
    WhenModalOpens([&](QWidget* modal) {
        for (QWidget* next = modal->nextInFocusChain(); next != modal; next = next->nextInFocusChain()) {
            auto* button = qobject_cast<QToolButton*>(next);
            if (button && button->defaultAction() && button->isVisibleTo(modal) && button->isEnabled()
                && (button->focusPolicy() & Qt::TabFocus)) {
                reached.insert(button->defaultAction()->text());
                if (button->defaultAction()->text() == printText)
                    printKeys = button->defaultAction()->shortcuts();
            }
        }
        modal->close();
    });
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(reached.contains(printText)) << reached.size() << " buttons reached";
    EXPECT_GE(reached.size(), 10u);
    EXPECT_TRUE(printKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_P)));
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow)
{
    frame->OnCommand(ID_APP_EXIT);
    EXPECT_FALSE(window->isVisible());
}

// Closing the window while the whole period is tested stops the test; nothing is left running.
TEST_F(MainWindowTest, ExitWhileTheWholePeriodRunsStopsIt)
{
    ASSERT_TRUE(frame->OnCommand(ID_TASK_WHOLE_PERIOD));
    const WholePeriodTask* task = frame->GetWholePeriodTask();
    ASSERT_TRUE(task && task->IsRunning());
    frame->OnCommand(ID_APP_EXIT);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(frame->GetWholePeriodTask(), nullptr);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Document()->Mode(), MODE_NONE);
}

TEST_F(MainWindowTest, EveryIdInTheResourceScriptHasANameAndEveryCommandAHandler)
{
    const ResourceScript script(ResourceScript::kDefaultPath);
    EXPECT_EQ(ErrorOrNone(script.Loaded()), "");

    const auto menu = script.Menu(IDR_MAINFRAME);
    const auto accelerators = script.Accelerators(IDR_MAINFRAME);
    const auto toolBar = script.ToolBar(IDR_MAINFRAME);
    ASSERT_TRUE(menu && accelerators && toolBar);
    std::set<UINT> commands;
    for (const PopupMenuResource& popup : *menu)
        for (const MenuItemResource& item : popup.items)
            if (!item.bSeparator)
                commands.insert(item.nID);
    for (const AcceleratorResource& accelerator : *accelerators)
        commands.insert(accelerator.nID);
    for (const UINT button : toolBar->items)
        if (button != ID_SEPARATOR)
            commands.insert(button);

    // Edit's commands and the pane keys stay without a handler: the program has nothing to edit
    // and one pane. The recent-file placeholder is handled once a file is listed.
    const std::set<UINT> withoutHandler
        = { ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE };
    for (const UINT command : commands) {
        AFX_CMDHANDLERINFO handler;
        const bool handled = frame->OnCmdMsg(command, CN_COMMAND, nullptr, &handler);
        EXPECT_EQ(handled, !withoutHandler.contains(command)) << command;
    }
}

TEST(VersionRecordTest, AgreesWithTheVersionThatTheProgramPrints)
{
    ResourceScript::Use(ResourceScript::kDefaultPath);
    EXPECT_EQ(ResourceScript::Get().VersionValue("FileVersion"), kVersionText);
    EXPECT_EQ(ResourceScript::Get().VersionValue("ProductVersion"), kVersionText);
}

TEST(MainFrameFailureTest, MissingToolBarEndsStartUpWithThePlatformsMessage)
{
    QFile real(ResourceScript::kDefaultPath);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QJsonObject script = QJsonDocument::fromJson(real.readAll()).object();
    script.remove("toolbars");
    QTemporaryDir folder;
    EXPECT_EQ(FailedStartUpMessage(folder.filePath("script.json"), QJsonDocument(script).toJson()),
        "Failed to create empty document.");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
}

TEST(MainFrameFailureTest, ResourceScriptWithASyntaxErrorSaysWhere)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("script.json");
    const QString message = FailedStartUpMessage(path, R"({ "strings": { "IDR_MAINFRAME": "Dapplix" } "menus": {} })");
    EXPECT_EQ(message.toStdString(), path.toStdString() + ": at offset 45: unterminated object");
}

} // namespace
