#pragma once
// What one of the program's own helpers gives back: the value it made (nothing, for
// Result<void>), or the error that stopped it, never both; the platform's own functions keep their
// BOOL. The error is the system's error number (or one of the program's own beyond them) unless
// the helper says otherwise, or a message for the user. Ask Succeeded() before reading: the value
// of a failure or the error of a success is no answer, and reading one ends the program with a
// message, so that such a read fails loudly in the tests.
//
// An error goes up one way: TRY(helper(...)) gives the helper's value, or returns its error from
// the function it is written in, whatever that function's own value is:
//     Result<FileStamp> Fill(int fd, std::string_view bytes)
//     {
//         TRY(WriteAll(fd, bytes));
//         return StampOf(fd);
//     }
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

namespace result {

[[noreturn]] inline void WrongRead(const char* what)
{
    std::fprintf(stderr, "Result: %s was read\n", what);
    std::abort();
}

} // namespace result

// An error on its way up: it becomes the failure of any Result with that type of error.
template <class E>
struct [[nodiscard]] Failed {
    explicit Failed(E why) : error(std::move(why)) {}
    E error;
};

template <class T, class E = int>
class [[nodiscard]] Result {
public:
    Result(T value) : m_held(std::in_place_index<0>, std::move(value)) {}
    Result(Failed<E> failed) : m_held(std::in_place_index<1>, std::move(failed.error)) {}
    static Result Failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool Succeeded() const { return m_held.index() == 0; }
    const T& Value() const
    {
        if (!Succeeded())
            result::WrongRead("the value of a failure");
        return std::get<0>(m_held);
    }
    const E& Error() const
    {
        if (Succeeded())
            result::WrongRead("the error of a success");
        return std::get<1>(m_held);
    }
    // The value, moved out: only for TRY, which has asked.
    T TakeValue() { return std::move(std::get<0>(m_held)); }

private:
    template <std::size_t Index, class V>
    Result(std::in_place_index_t<Index> index, V&& held) : m_held(index, std::forward<V>(held))
    {
    }

    std::variant<T, E> m_held;
};

// A helper that makes nothing: a success, or its error.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(Failed<E> failed) : m_error(std::move(failed.error)) {}
    static Result Failure(E error)
    {
        Result result;
        result.m_error.emplace(std::move(error));
        return result;
    }

    bool Succeeded() const { return !m_error.has_value(); }
    const E& Error() const
    {
        if (Succeeded())
            result::WrongRead("the error of a success");
        return *m_error;
    }
    void TakeValue() {}

private:
    std::optional<E> m_error;
};

// The value of `expression`, a Result; or, when it failed, returns its error from the function.
// (A statement expression, as GCC and Clang give them: the value is the last statement's.)
#define TRY(expression)                       \
    ({                                        \
        auto tried_ = (expression);           \
        if (!tried_.Succeeded())              \
            return Failed { tried_.Error() }; \
        tried_.TakeValue();                   \
    })
