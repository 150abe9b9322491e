#include "shell/HeadlessRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (IsHeadlessCommandLine(args))
        return RunHeadlessCommandLine(args, std::cout, std::cerr);
    std::cerr << "dapplix: the window is not built yet; run it headless, see dapplix --help\n";
    return 1;
}
