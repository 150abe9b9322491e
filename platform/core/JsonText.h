#pragma once
// JSON's pieces as the program writes them, in the C locale: a string, a number as the shortest text
// that reads back as the same double, and arrays of either kind of number.
#include "platform/core/CString.h"

#include <array>
#include <string>

std::string JsonString(const CString& text);
std::string JsonNumber(double value);
// A count too large for 64 bits, too, which std::to_string takes none of.
std::string JsonCount(unsigned __int128 count);

template <typename Range>
std::string JsonIntegers(const Range& values)
{
    std::string json = "[";
    for (const auto& value : values) {
        if (json.size() > 1)
            json += ',';
        json += std::to_string(value);
    }
    return json + "]";
}

template <size_t N>
std::string JsonNumbers(const std::array<double, N>& values)
{
    std::string json = "[";
    for (const double value : values)
        json += (json.size() > 1 ? "," : "") + JsonNumber(value);
    return json + "]";
}
