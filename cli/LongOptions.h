#pragma once
// Every long option of a run without a window, declared once: the parser, --help and the manual
// page's OPTIONS section are made from this table. Adding an option is a row here, a field in
// HeadlessOptions if it keeps a value, and what the run does with it.
#include "cli/HeadlessOptions.h"

#include <cstdint>
#include <span>
#include <string_view>

// What an option's value is, and so how it is read.
enum class OptionValue {
    None,           // a flag
    Task,           // a --run name from the task table
    Seeds,          // N or A..B
    Picture,        // a file name ending in .png or .pdf
    Size,           // WxH
    Scale,          // a decimal such as 1.5
    Threads,        // a count
    Generator,      // A,C,M
    EndsTheOptions, // "--": what follows is a FILE
};

// What must be on the line with the option.
enum class OptionNeeds {
    Nothing,
    Command, // a --run, or --stream
    Export,  // an --export
    Range,   // --seed A..B
};

struct LongOption {
    std::string_view name; // with its dashes
    OptionValue value;
    std::string_view valueName = {}; // the value in --help and the manual; empty for a flag
    // What a good value is, for the message about a bad one: "'0' is not <meaning> from 1 to 1024".
    std::string_view meaning = {};
    std::uint64_t lowest = 0; // the limits of its numbers
    std::uint64_t highest = 0;
    bool repeatable = false; // otherwise given twice is refused
    OptionNeeds needs = OptionNeeds::Nothing;
    // What it does, for --help and the manual page: "{limits}" becomes "LOWEST to HIGHEST", "{tasks}"
    // the --run names of the task table with what each does, "{largest side}" the largest side of a
    // picture and "{default size}" the size of a picture when --size is not given.
    std::string_view help = {};
    bool HeadlessOptions::*flag = nullptr; // what a flag sets
};

std::span<const LongOption> LongOptions();

// The option of that name ("--run"), or null.
const LongOption* FindLongOption(std::string_view name);

// The option's help with its limits and the tasks written in.
std::string OptionHelp(const LongOption& option);
