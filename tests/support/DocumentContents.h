#pragma once
// The document's members as the tests set them, for states that no command makes: a histogram of
// chosen counts, a grid of chosen cells, a mode that no command sets.
#include "engine/CDapplixDoc.h"

struct DocumentContents {
    explicit DocumentContents(CDapplixDoc& doc) :
        caption(doc.m_strCaption),
        mode(doc.m_nMode),
        data(doc.m_nData),
        maxCount(doc.m_nMaxCount)
    {
    }

    CString& caption;
    DemonstrationMode& mode;
    int (&data)[CDapplixDoc::kDataSize];
    int& maxCount;
};
