// The host console as a plug-in sees it: console variables, commands, command
// execution and the log. One instance per loaded plug-in, made by the host.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/CVarWrapper.h"
#include "host/SdkExport.h"

class PLUGINSDK_API CVarManagerWrapper {
public:
    struct State; // the host's side; it makes the instances

    CVarManagerWrapper(const CVarManagerWrapper&) = delete;
    CVarManagerWrapper& operator=(const CVarManagerWrapper&) = delete;
    ~CVarManagerWrapper();

    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description = "",
                             bool searchable = true, bool hasMin = false, float min = 0, bool hasMax = false,
                             float max = 0, bool saveToConfig = true);
    // Two overloads, as the loader has them: a lambda without captures converts to
    // both and is ambiguous, so a plug-in passes one with captures or a std::function.
    void registerNotifier(std::string name, std::function<void(std::vector<std::string>)> notifier,
                          std::string description, unsigned char permissions);
    void registerNotifier(std::string name, void (*notifier)(std::vector<std::string>), std::string description,
                          unsigned char permissions);
    void executeCommand(std::string command, bool log = true);
    void log(std::string text);
    CVarWrapper getCvar(std::string name);

private:
    explicit CVarManagerWrapper(std::unique_ptr<State> handleState);

    std::unique_ptr<State> state;
};

static_assert(sizeof(CVarManagerWrapper) == 8);
