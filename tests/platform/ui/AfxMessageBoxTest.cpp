/*
 * Checks the message box's answers both with a window to click in and with text on standard error
 * instead. In the first case a helper queues the answer before the box opens, because the call
 * blocks until the box closes. The queued code runs in the box's own event loop and reports the
 * buttons it saw through a pointer to the caller's local.
 */
#include "platform/ui/AfxMessageBox.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/WindowStyles.h"
#include "tests/support/MessagesToStandardError.h"
#include "tests/support/PrintQString.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

// Answers the next message box with `answer`, or with Enter (its default button) when answer is NoButton.
void AnswerNextBox(QMessageBox::StandardButton answer, QMessageBox::StandardButtons* buttonsSeen)
{
    QTimer::singleShot(0, [=] {
        QMessageBox* box = nullptr;
        // The timer can fire before the box is the active modal widget, so this keeps processing
        // events until it is.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }));
        *buttonsSeen = box->standardButtons();
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(answer)->click();
    });
}

TEST(AfxMessageBox, AQuestionOffersYesAndNoAndDefaultsToNo)
{
    const struct {
        QMessageBox::StandardButton answer;
        // The NoButton row presses Enter and expects IDNO, though the flags passed name no default
        // button.
        int expected;
    } cases[] = {
        { QMessageBox::Yes, IDYES },
        { QMessageBox::No, IDNO },
        { QMessageBox::NoButton, IDNO },
    };
    for (const auto& c : cases) {
        QMessageBox::StandardButtons seen;
        AnswerNextBox(c.answer, &seen);
        EXPECT_EQ(AfxMessageBox(u"x.txt already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION),
            c.expected);
        EXPECT_EQ(seen, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST(AfxMessageBox, WhereNobodyCanAnswerAQuestionIsAnsweredNoOnOneLine)
{
    const MessagesToStandardError toStandardError;
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox(u"x.txt already exists.\nDo you want to replace it?", MB_YESNO);
    const int plain = AfxMessageBox(u"Disk full.");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(plain, IDOK);
    EXPECT_THAT(said, HasSubstr("Do you want to replace it? (answered No)\n"));
    // One line per message makes 2; the line break inside the question, if kept, would make it 3.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

} // namespace
