/*
 * Holds one constant table that both the parser and the help text read, so names, limits and needs
 * are written down once. The parser finds an entry by its exact name, converts the value by its
 * kind and limits, and checks its needs after the whole line is read. OptionHelp fills the
 * placeholders in an entry's text from the same limits, the Tasks table and the default options,
 * so a changed limit or a new task appears in the help without an edit to the text.
 */
#include "cli/LongOptions.h"

#include "engine/Tasks.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// The largest side of an exported picture, in pixels.
constexpr std::uint64_t kMaxPictureSide = 16384;

// The fields meaning, lowest and highest complete the parser's message about a bad value, so
// meaning has to read well before "from LOWEST to HIGHEST"; that is why the one for --seed ends in
// "each". An option without a value must name its flag, since the parser writes through it
// unasked. A new kind of value also needs a case in ReadValue. The order of the entries decides
// which unmet need is reported first.
constexpr LongOption kLongOptions[] = {
    { .name = "--run",
        .value = OptionValue::Task,
        .valueName = "TASK",
        .repeatable = true,
        .help = "Runs a Tasks command on one new document: {tasks}. Repeat it to run several, in order." },
    { .name = "--seed",
        .value = OptionValue::Seeds,
        .valueName = "N|A..B",
        .meaning = "a decimal integer N or a range A..B with A <= B, each",
        .lowest = 0,
        .highest = std::numeric_limits<std::uint64_t>::max(),
        .needs = OptionNeeds::Command,
        .help = "N ({limits}) is the clock reading of every command; only its low 32 bits seed the generator. "
                "A..B (A <= B) runs the commands once for each seed from A to B, in order, each on a new "
                "document exactly as a run with that seed alone: with --json one line per seed (JSON Lines). "
                "An --export name then needs {seed}, which becomes the seed (pics/random-{seed}.png). On a "
                "terminal a range that takes longer than a second shows its progress on standard error; "
                "Ctrl+C, SIGTERM or SIGHUP stops it after a whole seed, with what was written so far whole, one "
                "line saying which seeds it holds, and exit status 128 plus the signal's number (130, 143, 129); "
                "a signal the caller ignores stays ignored." },
    { .name = "--summary",
        .value = OptionValue::None,
        .needs = OptionNeeds::Range,
        .help = "Instead of a line per seed, prints one line of JSON saying what the whole range "
                "shows (see SUMMARY in the manual page). Each --export then draws it once the range is done, "
                "with no {seed} in its name: the seeds' p-values in bins of 0.05 against the level of a fair "
                "generator, and their z-scores in bins against the standard normal curve.",
        .flag = &HeadlessOptions::summary },
    { .name = "--jobs",
        .value = OptionValue::Threads,
        .valueName = "N",
        .meaning = "a number of threads",
        .lowest = 1,
        .highest = 1024,
        .needs = OptionNeeds::Range,
        .help = "Runs a range on N threads ({limits}) instead of one for every core the process may use, and "
                "on fewer, down to one, where the system starts fewer. The output is the same on any number. "
                "Pictures are drawn on one thread, so with --export it is 1, except with --summary." },
    { .name = "--json",
        .value = OptionValue::None,
        .help = "Prints the document afterwards as one line of JSON: "
                "{\"mode\",\"caption\",\"maxCount\",\"data\",\"seeds\",\"statistics\"}.",
        .flag = &HeadlessOptions::json },
    { .name = "--export",
        .value = OptionValue::Picture,
        .valueName = "FILE",
        .repeatable = true,
        .help = "Writes the picture the window would show after the commands before it: FILE.png holds its "
                "exact pixels, FILE.pdf one printed page with the picture at the top-left. It may follow each "
                "--run, so one run writes several pictures, in order. An export that fails stops the run with "
                "exit status 2; the pictures written before it stay." },
    { .name = "--size",
        .value = OptionValue::Size,
        .valueName = "WxH",
        .meaning = "WxH with width and height",
        .lowest = 1,
        .highest = kMaxPictureSide,
        .needs = OptionNeeds::Export,
        .help = "Every exported picture's width and height in pixels, {limits} each; {default size} unless given." },
    { .name = "--scale",
        .value = OptionValue::Scale,
        .valueName = "F",
        .meaning = "a number",
        .lowest = 1,
        .highest = 4,
        .needs = OptionNeeds::Export,
        .help = "The pictures as a screen of F device pixels per pixel shows them ({limits}, such as 1.5): F "
                "times as many pixels each way, at most {largest side}, with text at F times 96 pixels per inch." },
    { .name = "--lcg",
        .value = OptionValue::Generator,
        .valueName = "A,C,M",
        .help = "Gives the lattice demonstration and --stream the generator x' = (A x + C) mod M instead of the "
                "program's own, x' = (2323621 x + 1) mod 2^24: M from 2 to 2^64, A and C below M, each written "
                "in decimal or as a power of two 2^K (RANDU is 65539,0,2^31). The other demonstrations keep "
                "the program's own generator and refuse it." },
    { .name = "--stream",
        .value = OptionValue::None,
        .help = "Writes the generator's values to standard output as raw bytes, endlessly, for test batteries "
                "(dieharder -g 200, PractRand's RNG_test stdin8, TestU01's binary file readers): each value's k "
                "low bits, 2^k being the largest power of two up to M, packed one after another from the lowest "
                "bit up, so that the program's own generator gives three bytes a value, little-endian (a value "
                "of 2^k or more, only when M is not a power of two, is left out). It starts after --seed N "
                "(taken modulo M) or else after the clock's seconds, takes no --run, and ends quietly with "
                "status 0 when the reader closes the pipe.",
        .flag = &HeadlessOptions::stream },
    { .name = "--help",
        .value = OptionValue::None,
        .help = "Shows a summary of the options.",
        .flag = &HeadlessOptions::help },
    { .name = "--version",
        .value = OptionValue::None,
        .help = "Shows the version.",
        .flag = &HeadlessOptions::version },
    { .name = "--",
        .value = OptionValue::EndsTheOptions,
        .help = "Ends the options: an argument after it is a FILE, even one that begins with - or /." },
};

void Replace(std::string& text, std::string_view placeholder, const std::string& by)
{
    // Goes on behind the inserted text, so a replacement that contained the placeholder itself
    // could not make the loop endless. Text without the placeholder is left as it is.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + by.size()))
        text.replace(at, placeholder.size(), by);
}

// Collects the tasks that have a run name before it joins them, because the separator depends on
// which one is last. Three tasks give "a (...), b (...) or c (...)", two give "a (...) or b
// (...)", and a single one stands without a separator.
std::string TaskList()
{
    std::string list;
    std::vector<const Task*> named;
    for (const Task& task : Tasks())
        if (!task.runName.empty())
            named.push_back(&task);
    for (size_t i = 0; i < named.size(); ++i) {
        list += i == 0 ? "" : i + 1 == named.size() ? " or " : ", ";
        list += std::string(named[i]->runName) + " (" + std::string(named[i]->help) + ")";
    }
    return list;
}

} // namespace

std::span<const LongOption> LongOptions()
{
    // The span refers to the static table, so it and the names in it stay valid for the whole run;
    // the parser relies on that when it keeps views of them.
    return kLongOptions;
}

// Compares the whole name, so a shortened "--ver" finds nothing and gives null. The caller has to
// cut off "=value" first. A pointer it returns leads into the table and is not to be freed.
const LongOption* FindLongOption(std::string_view name)
{
    const auto option = std::ranges::find(kLongOptions, name, &LongOption::name);
    return option == std::end(kLongOptions) ? nullptr : option;
}

// Works on a copy of the entry's text and tries every placeholder on every option; those that do
// not occur change nothing. Other braces stay as they are, which the texts rely on for {seed} in a
// file name and for the JSON members listed under --json.
std::string OptionHelp(const LongOption& option)
{
    std::string help(option.help);
    // For --jobs this gives "1 to 1024". The string is built for options without limits too, but
    // their texts have no place for it.
    Replace(help, "{limits}", std::to_string(option.lowest) + " to " + std::to_string(option.highest));
    Replace(help, "{tasks}", TaskList());
    // The same constant is the highest value of --size, which the parser applies again to the
    // scaled picture.
    Replace(help, "{largest side}", std::to_string(kMaxPictureSide));
    // Read from a fresh HeadlessOptions, so the help follows the defaults in the struct: 800x600
    // as they stand.
    const HeadlessOptions defaults;
    Replace(help, "{default size}", std::to_string(defaults.width) + "x" + std::to_string(defaults.height));
    // The last sentence comes from the needs field and not from the table's text, so an entry's
    // help should not state its need itself. An option that needs nothing gets its text back
    // without an addition.
    switch (option.needs) {
    case OptionNeeds::Command: return help + " Needs --run.";
    case OptionNeeds::Export: return help + " Needs --export.";
    case OptionNeeds::Range: return help + " Needs --seed A..B.";
    case OptionNeeds::Nothing: break;
    }
    return help;
}
