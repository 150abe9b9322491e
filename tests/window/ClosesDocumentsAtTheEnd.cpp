// The window tests share the one application object: its documents and frame are closed after the
// last test, while Qt still runs.
#include "window/CDapplixApp.h"

#include <gtest/gtest.h>

namespace {

class ClosesDocumentsAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { theApp.CloseAllDocuments(); }
};

const ::testing::Environment* const closesDocuments = ::testing::AddGlobalTestEnvironment(new ClosesDocumentsAtTheEnd);

} // namespace
