#pragma once
// What one of the program's own helpers gives back: the value it made, or the error that stopped
// it. The platform's own functions keep their BOOL. The error is the system's error number (or
// one of the program's own beyond them) unless the helper says otherwise; it is E's empty value
// (0, "") when the helper succeeded, so a caller that only reports can read it either way.
#include <optional>
#include <utility>

template <class T, class E = int>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result Failure(E error)
    {
        Result result;
        result.m_error = std::move(error);
        return result;
    }

    bool Succeeded() const { return m_value.has_value(); }
    const T& Value() const { return m_value.value(); }
    const E& Error() const { return m_error; }

private:
    Result() = default;

    std::optional<T> m_value;
    E m_error {};
};
