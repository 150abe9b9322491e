// Writes the manual page: its template with the long options' synopsis and OPTIONS section made
// from the table of long options, so the page says what the parser reads.
//   dapplix_manual_page TEMPLATE OUTPUT
#include "cli/OptionHelp.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: dapplix_manual_page TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream page;
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" LONG OPTIONS SYNOPSIS")
            page << ManualPageSynopsis();
        else if (line == ".\\\" LONG OPTIONS")
            page << ManualPageOptions();
        else
            page << line << "\n";
    }
    if (!in.eof()) {
        std::cerr << "dapplix_manual_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "dapplix_manual_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
