#pragma once
// The stream a document serializes to or from; it knows its direction.
#include "platform/core/Types.h"

#include <iosfwd>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(std::iostream& stream, UINT nMode) : m_stream(stream), m_nMode(nMode) {}

    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsLoading() const { return (m_nMode & load) != 0; }

private:
    std::iostream& m_stream;
    UINT m_nMode;
};
