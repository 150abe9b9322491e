/*
 * Turns the arguments into output and an exit status; only a line that fails to parse returns
 * without passing through FinishOutput.
 */
#include "cli/CommandLine.h"

#include "cli/FinishOutput.h"
#include "cli/OptionHelp.h"
#include "cli/Version.h"

#include <ostream>

int RunLongOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
    const std::function<int(const HeadlessOptions&)>& run)
{
    const HeadlessParse parse = ParseHeadlessOptions(args);
    if (!parse.Succeeded()) {
        err << "dapplix: " << parse.Error() << "\n";
        return 2;
    }
    const HeadlessOptions& options = parse.Value();
    // Help wins when a line gives both, and run is called for neither.
    if (options.help)
        out << HeadlessUsage();
    else if (options.version)
        out << "Dapplix " << kVersionText << "\n";
    return FinishOutput(options.help || options.version ? 0 : run(options), out, err);
}
