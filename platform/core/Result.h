#pragma once
// What one of the program's own helpers gives back: the value it made (nothing, for
// Result<void>), or the error that stopped it, never both; the platform's own functions keep their
// BOOL. The error is the system's error number (or one of the program's own beyond them) unless
// the helper says otherwise, or a message for the user. Ask Succeeded() before reading: the value
// of a failure or the error of a success is no answer, and reading one ends the program with a
// message, so that such a read fails loudly in the tests.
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

template <class T, class E = int>
class [[nodiscard]] Result {
public:
    Result(T value) : m_held(std::in_place_index<0>, std::move(value)) {}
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

private:
    std::optional<E> m_error;
};
