// gorvane-sandbox: runs a plug-in in the sandbox host, driven by console lines.
#include <iostream>
#include <string>
#include <vector>

#include "ConsoleLoop.h"
#include "Host.h"
#include "ProgramOptions.h"

int main(int argc, char** argv) {
    sandbox::ProgramOptions options;
    std::string error;
    if (!sandbox::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << error << '\n' << sandbox::kProgramUsage << std::endl;
        return 2;
    }
    if (options.showUsage) {
        std::cout << sandbox::kProgramUsage << std::endl;
        return 0;
    }

    const auto printLine = [](const std::string& line) { std::cout << line << std::endl; };
    sandbox::Host host(options.dataFolder);
    // Lines the host printed while it started, then every later one as it comes.
    for (const std::string& line : host.consoleOutput())
        printLine(line);
    host.setOutputListener(printLine);
    if (!host.loadPlugin(options.plugin))
        return 1;
    if (!options.actions.empty())
        return sandbox::runScriptedActions(host, options.actions);
    sandbox::runConsole(host);
    return 0;
}
