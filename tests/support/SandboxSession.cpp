#include "tests/support/SandboxSession.h"

#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace {

void abortOnFault(const std::string& fault) {
    std::cerr << fault << std::endl;
    std::abort();
}

SessionFaultReporter faultReporter = abortOnFault;

// The calls named in one line, and how many there were when not all are named.
std::string offThreadFault(const std::vector<std::string>& calls, std::size_t count) {
    std::string fault = "game functions called off the game thread in this session: " + std::to_string(count) + " (";
    for (std::size_t index = 0; index < calls.size(); ++index) {
        fault += (index == 0 ? "" : ", ") + calls[index];
    }
    return fault + (calls.size() < count ? ", ...)" : ")");
}

} // namespace

void setSessionFaultReporter(SessionFaultReporter reporter) {
    faultReporter = reporter ? reporter : abortOnFault;
}

SandboxSession::SandboxSession(std::filesystem::path pluginLibrary, const std::filesystem::path& folderParent,
                               sandbox::ItemModPresence itemModPresence)
    : library(std::move(pluginLibrary)), folder(folderParent),
      host(folder.path(), sandbox::Threading::GameThread, itemModPresence) {}

SandboxSession::~SandboxSession() {
    // Unloaded here rather than by the host's end, so what onUnload calls counts too.
    host.unloadPlugin();
    const std::size_t offThread = host.offGameThreadCallCount();
    if (offThread != 0) {
        faultReporter(offThreadFault(host.offGameThreadCalls(), offThread));
    }
}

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

// Without std::future: Microsoft's <future> needs the Concurrency Runtime's headers,
// which the Windows build does not have.
void SandboxSession::settle() {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    host.postToGameThread([&] {
        const std::lock_guard<std::mutex> lock(mutex);
        reached = true;
        changed.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return reached; });
}
