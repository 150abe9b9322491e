#pragma once
// Names of parametrised cases after what they hold, in the characters GoogleTest allows in a name,
// so that a list of the tests reads as a list of behaviours.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

// Letters and digits stay; a run of anything else between them becomes one '_'.
inline std::string CaseName(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            if (gap && !name.empty())
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// A command line's arguments, each by CaseName with its switch mark spelled out, so that "/p",
// "-p" and a file named "p" have names of their own.
inline std::string CommandLineName(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return "NoArguments";
    std::string name;
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        const std::string mark = text.starts_with("--") ? "DashDash"
            : text.starts_with('-')                     ? "Dash"
            : text.starts_with('/')                     ? "Slash"
                                                        : "";
        const std::string rest = CaseName(text.substr(mark == "DashDash" ? 2 : mark.empty() ? 0 : 1));
        const std::string word = mark.empty() || rest.empty() ? mark + rest : mark + '_' + rest;
        name += (name.empty() ? "" : "_") + word;
    }
    return name;
}
