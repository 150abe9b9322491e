/*
 * Parses the long options, then prints the help or version text or hands the options to the
 * caller's run function, and turns the outcome into an exit status.
 */
#include "shell/CommandLine.h"

#include "shell/HeadlessSweep.h"
#include "shell/OptionHelp.h"
#include "shell/Version.h"

#include <ostream>

int RunLongOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
    const std::function<int(const HeadlessOptions&)>& run)
{
    const HeadlessParse parse = ParseHeadlessOptions(args);
    if (!parse.error.empty()) {
        err << "dapplix: " << parse.error << "\n";
        return 2;
    }
    if (parse.options.help)
        out << HeadlessUsage();
    else if (parse.options.version)
        out << "Dapplix " << kVersionText << "\n";
    // Help and version text pass through FinishOutput too, so a failed write is reported for them
    // as it is for a run.
    return FinishOutput(parse.options.help || parse.options.version ? 0 : run(parse.options), out, err);
}
