#include "tests/support/SandboxSession.h"

#include <stdexcept>
#include <utility>

SandboxSession::SandboxSession(std::filesystem::path pluginLibrary, const std::filesystem::path& folderParent,
                               sandbox::ItemModPresence itemModPresence)
    : library(std::move(pluginLibrary)), folder(folderParent),
      host(folder.path(), sandbox::Threading::GameThread, itemModPresence) {}

void SandboxSession::load() {
    if (!host.loadPlugin(library)) {
        const std::vector<std::string>& output = host.consoleOutput();
        throw std::runtime_error(output.empty() ? "the plug-in did not load" : output.back());
    }
    host.clearConsoleOutput();
    host.clearGameCommands();
}

std::vector<std::string> SandboxSession::run(const std::vector<std::string>& lines) {
    host.clearConsoleOutput();
    for (const std::string& line : lines) {
        host.execute(line);
    }
    return host.consoleOutput();
}
