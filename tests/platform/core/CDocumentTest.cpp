/*
 * Checks how a document and its views keep track of each other without a running program: views
 * are added, updated, moved and destroyed, and counters in the test classes show which calls
 * arrived. Two small tests at the end cover the direction of an archive and the client size of a
 * window without a host.
 */
#include "platform/core/CDocument.h"
#include "platform/core/CArchive.h"
#include "platform/core/CView.h"
#include "tests/support/CountingView.h"
#include "tests/support/PrintGeometry.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ResettingDocument : public CDocument {
public:
    void DeleteContents() override { ++deletes; }
    int deletes = 0;
};

TEST(CDocument, NewDocumentClearsPathAndModifiedFlag)
{
    ResettingDocument document;
    document.SetPathName(u"/tmp/some file");
    document.SetModifiedFlag();
    // Tests compare this number for being different, not for a certain step, so one action may
    // raise it more than once.
    const std::uint64_t changes = document.ChangeCount();
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_NE(document.ChangeCount(), changes);
    EXPECT_EQ(document.deletes, 1);
    EXPECT_TRUE(document.GetPathName().IsEmpty());
    EXPECT_FALSE(document.IsModified());
}

TEST(CDocument, UpdateAllViewsTellsEveryViewButTheSender)
{
    CDocument document;
    CountingView first;
    CountingView second;
    document.AddView(&first);
    document.AddView(&second);
    const std::uint64_t changes = document.ChangeCount();
    // With a null sender no view is left out.
    document.UpdateAllViews(nullptr, 0, nullptr);
    EXPECT_NE(document.ChangeCount(), changes);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(first.lastHint, 0);
    EXPECT_EQ(first.lastSender, nullptr);

    CObject hint;
    document.UpdateAllViews(&first, 3, &hint);
    // Still 1 from the first round: the sender is taken to know its own change.
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
    EXPECT_EQ(second.lastSender, &first);
    EXPECT_EQ(second.lastHint, 3);
    EXPECT_EQ(second.lastHintObject, &hint);
}

// Covers both orders of destruction. The short-lived view goes before the document and the
// survivor after it; a pointer left behind on either side would dangle.
TEST(CDocument, ViewsAndDocumentForgetEachOtherWhenOneGoes)
{
    CountingView survivor;
    {
        CDocument document;
        {
            CountingView shortLived;
            document.AddView(&shortLived);
            document.AddView(&survivor);
            EXPECT_EQ(shortLived.GetDocument(), &document);
        }
        EXPECT_EQ(document.GetViews(), std::vector<CView*> { &survivor });
    }
    EXPECT_EQ(survivor.GetDocument(), nullptr);
}

TEST(CDocument, ViewMovesToTheDocumentItIsAddedTo)
{
    CDocument first;
    CDocument second;
    CountingView view;
    first.AddView(&view);
    // There is no call to remove the view from the first document, so AddView has to detach it
    // there.
    second.AddView(&view);
    EXPECT_TRUE(first.GetViews().empty());
    EXPECT_EQ(view.GetDocument(), &second);
}

TEST(CArchive, KnowsItsDirection)
{
    // Both archives share one stream, as nothing is read or written.
    std::stringstream stream;
    CArchive storing(stream, CArchive::store);
    CArchive loading(stream, CArchive::load);
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_FALSE(storing.IsLoading());
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_FALSE(loading.IsStoring());
}

TEST(CWnd, ClientSizeWithoutAHost)
{
    CountingView view;
    CRect rect;
    view.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 0, 0));
    view.SetClientSize(660, 420);
    view.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 660, 420));
    view.Invalidate(); // no host: nothing to repaint, and no crash
}

} // namespace
