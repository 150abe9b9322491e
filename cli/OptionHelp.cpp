/*
 * Turns the table of long options into text: HeadlessUsage makes plain lines wrapped at 80
 * columns, while ManualPageOptions and ManualPageSynopsis make troff source. Each walks
 * LongOptions() in table order, so a new row shows up without a change here. Plain text goes
 * through Label and Wrapped; manual text goes through Escaped or Troff, because troff gives a bare
 * dash or backslash a meaning of its own.
 */
#include "cli/OptionHelp.h"

#include "cli/LongOptions.h"

#include <sstream>
#include <string_view>

namespace {

constexpr size_t kWidth = 80;
constexpr size_t kHelpColumn = 17;

std::string Label(const LongOption& option)
{
    return std::string(option.name) + (option.valueName.empty() ? "" : " " + std::string(option.valueName));
}

// The words laid out after `line` in lines of at most kWidth columns, each further line indented.
std::string Wrapped(std::string line, std::string_view text, size_t indent)
{
    std::string out;
    std::istringstream words { std::string(text) };
    for (std::string word; words >> word;) {
        // A fresh line takes its word unchecked, so a word longer than the width runs over instead
        // of leaving an empty line before it. Otherwise a line of 70 columns still takes a word of
        // 9 (70 + 1 + 9 = 80), but not one of 10.
        const bool fresh = line.empty() || line.back() == ' ';
        if (!fresh && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
        } else if (!fresh) {
            line += ' ';
        }
        line += word;
    }
    return out + line + "\n";
}

// The manual page's source has each sentence on a line of its own.
std::string OneSentenceALine(std::string text)
{
    // Only the space is replaced, so "A. B" becomes "A.", a line break and "B". Any full stop
    // before a space counts as a sentence's end, an abbreviation's too.
    for (size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at))
        text.replace(++at, 1, "\n");
    return text;
}

// --help and --version are left out because HeadlessUsage gives them a usage line of their own.
bool InSynopsis(const LongOption& option)
{
    return option.name != "--help" && option.name != "--version" && option.value != OptionValue::EndsTheOptions;
}

// A name for the manual page: dashes and backslashes escaped.
std::string Escaped(std::string_view name)
{
    std::string out;
    for (const char c : name)
        out += c == '-' ? "\\-" : c == '\\' ? "\\e" : std::string(1, c);
    return out;
}

// Text for the manual page: options in bold, dashes and backslashes escaped.
std::string Troff(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two dashes inside a word, as in "a--b", start no option and are only escaped.
        const bool startsOption
            = text.substr(i).starts_with("--") && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(');
        if (startsOption) {
            const size_t end = text.find_first_of(" ,.;:)", i + 2);
            const std::string_view name = text.substr(i, end == std::string_view::npos ? end : end - i);
            out += "\\fB" + Escaped(name) + "\\fR";
            // One less than the name's length, as the loop's own step adds the last one.
            i += name.size() - 1;
        } else {
            out += Escaped(text.substr(i, 1));
        }
    }
    return out;
}

} // namespace

std::string HeadlessUsage()
{
    std::string synopsis;
    for (const LongOption& option : LongOptions())
        if (InSynopsis(option))
            synopsis += (synopsis.empty() ? "[" : " [") + Label(option) + "]" + (option.repeatable ? " ..." : "");
    // The indent of 15 puts further lines under the first option: "       dapplix" takes 14
    // columns and the space after it one.
    std::string usage = "Usage: dapplix [FILE]    open the window (the platform's /p, /pt ... apply)\n"
        + Wrapped("       dapplix", synopsis, 15) + "       dapplix --help | --version\n\n"
        + "Runs the demonstrations without a window, on one new document, in the order\ngiven:\n";
    for (const LongOption& option : LongOptions()) {
        std::string label = "  " + Label(option);
        // A label of up to 15 columns shares its line with the help, with at least two spaces
        // between. A longer one gets a line of its own, and the help starts below it after 17
        // blanks.
        if (label.size() + 2 > kHelpColumn) {
            usage += label + "\n";
            label.clear();
        }
        label.resize(kHelpColumn, ' ');
        usage += Wrapped(label, OptionHelp(option), kHelpColumn);
    }
    return usage;
}

std::string ManualPageOptions()
{
    std::string page = ".SH OPTIONS\n"
                       "Long options run the demonstrations without a window and need no display.\n"
                       "They may also be written as\n"
                       ".BI \\-\\- option = value\\fR.\n";
    for (const LongOption& option : LongOptions()) {
        page += ".TP\n";
        // .BI sets its arguments in bold and italic in turn and joins them without a space, so the
        // quoted value carries its own leading blank.
        page += option.valueName.empty() ? ".B " + Escaped(option.name) + "\n"
                                         : ".BI " + Escaped(option.name) + " \" " + Escaped(option.valueName) + "\"\n";
        // Sentences are split after the markup is in: a full stop behind an option stays outside
        // the bold, so ". " is still found there.
        page += OneSentenceALine(Troff(OptionHelp(option))) + "\n";
    }
    return page;
}

std::string ManualPageSynopsis()
{
    std::string synopsis = ".B dapplix\n";
    for (const LongOption& option : LongOptions()) {
        if (!InSynopsis(option))
            continue;
        synopsis += option.valueName.empty()
            ? ".RB [ " + Escaped(option.name) + " ]\n"
            : ".RB [ " + Escaped(option.name) + "\n.IR " + Escaped(option.valueName) + " ]\n";
        // The zero-width \& keeps the dots off the start of the line, where troff would read a
        // request.
        if (option.repeatable)
            synopsis += "\\&...\n";
    }
    return synopsis;
}
