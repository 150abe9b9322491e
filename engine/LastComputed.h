#pragma once
// The result computed last, kept for the next call with the same key: a generator's lattice
// figures depend on the generator alone, and a range of seeds, on however many threads, asks for
// the same generator's again and again.
#include <mutex>
#include <optional>
#include <utility>

template <class Key, class Value>
class LastComputed {
public:
    template <class Compute>
    Value Of(const Key& key, Compute compute)
    {
        {
            const std::lock_guard lock(m_guard);
            if (m_last && m_last->first == key)
                return m_last->second;
        }
        Value value = compute(key);
        const std::lock_guard lock(m_guard);
        m_last.emplace(key, value);
        return value;
    }

private:
    std::mutex m_guard;
    std::optional<std::pair<Key, Value>> m_last;
};
