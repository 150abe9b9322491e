#include "platform/ui/AfxWinMain.h"
#include "shell/HeadlessRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (IsHeadlessCommandLine(args))
        return RunHeadlessCommandLine(args, std::cout, std::cerr);
    if (!AfxHasDisplay()) {
        std::cerr << "dapplix: the window needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set); "
                     "to run without one use --run random|lasvegas, see dapplix --help\n";
        return 1;
    }
    return AfxWinMain(argc, argv);
}
