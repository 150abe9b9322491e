#pragma once
// What a check compares of a result that should succeed: its error, or the error type's empty
// value (0, "") for a success, so that a failing check prints the error instead of ending the run.
#include "platform/core/Result.h"

template <class T, class E>
E ErrorOrNone(const Result<T, E>& result)
{
    return result.Succeeded() ? E {} : result.Error();
}
