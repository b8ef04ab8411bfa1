#include "LaunchPaths.h"
#include "Launcher.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    // Everything after the launcher's own name goes on to the main program as it stands.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Launcher::run(LaunchPaths::appFolder(), args, std::cerr);
}
