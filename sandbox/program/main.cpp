// gorvane-sandbox: runs a plug-in in the sandbox host, driven by console lines,
// in the terminal or in a window.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sandbox/program/ConsoleLoop.h"
#include "sandbox/program/PluginHost.h"
#include "sandbox/program/ProgramOptions.h"

#ifdef GORVANE_SANDBOX_WINDOW
#  include "sandbox/window/WindowMode.h"
#endif

namespace {

// The exit code of --screenshot, its UI steps taken first.
int screenshot(sandbox::PluginHost& host, const std::filesystem::path& file,
               const std::vector<sandbox::UiStep>& uiSteps) {
#ifdef GORVANE_SANDBOX_WINDOW
    std::string error;
    if (sandbox::takeScreenshot(host, file, uiSteps, error)) {
        return 0;
    }
#else
    (void)host;
    (void)file;
    (void)uiSteps;
    const std::string error = "this build has no window";
#endif
    std::cerr << "Cannot take a screenshot: " << error << std::endl;
    return 1;
}

// The exit code once the plug-in is unloaded: 4 when it called a game function
// off the game thread, unless the run failed otherwise. Each such call was told
// on the console as it happened.
int finish(sandbox::PluginHost& host, int exitCode) {
    constexpr int kOffGameThreadExitCode = 4;
    host.unloadPlugin();
    const std::size_t offThread = host.offGameThreadCallCount();
    if (offThread == 0) {
        return exitCode;
    }
    std::cerr << "sandbox: the plug-in called game functions off the game thread " << offThread << " times"
              << std::endl;
    return exitCode == 0 ? kOffGameThreadExitCode : exitCode;
}

// The window when asked for and possible, else the console in the terminal.
void runInteractive(sandbox::PluginHost& host, bool window) {
    if (window) {
#ifdef GORVANE_SANDBOX_WINDOW
        std::string error;
        if (sandbox::runWindow(host, error)) {
            return;
        }
#else
        const std::string error = "this build has no window";
#endif
        std::cerr << "No window (" << error << "): using the terminal console instead." << std::endl;
    }
    sandbox::runConsole(host);
}

} // namespace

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
    sandbox::PluginHost host(options.dataFolder);
    host.garage().startAsAPlayers();
    for (const sandbox::SavedSetting& setting : options.saved) {
        host.setSavedValue(setting.name, setting.value);
    }
    // Lines the host printed while it started, then every later one as it comes.
    for (const std::string& line : host.consoleOutput()) {
        printLine(line);
    }
    host.setOutputListener(printLine);
    if (!host.loadPlugin(options.plugin)) {
        return 1;
    }
    const bool shownAfterLines = options.window || !options.screenshot.empty();
    if (!options.actions.empty()) {
        const int exitCode = sandbox::runScriptedActions(host, options.actions, options.echo);
        if (exitCode != 0 || !shownAfterLines) {
            return finish(host, exitCode);
        }
    }
    if (!options.screenshot.empty()) {
        return finish(host, screenshot(host, options.screenshot, options.uiSteps));
    }
    runInteractive(host, options.window);
    return finish(host, 0);
}
