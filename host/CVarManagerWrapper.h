// The host console as a plug-in sees it: console variables, commands, command
// execution and the log. One instance per loaded plug-in, made by the host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CVarWrapper.h"
#include "SdkExport.h"

class PLUGINSDK_API CVarManagerWrapper {
public:
    struct Registrar;
    explicit CVarManagerWrapper(Registrar* registrar);
    CVarManagerWrapper(const CVarManagerWrapper&) = delete;
    CVarManagerWrapper& operator=(const CVarManagerWrapper&) = delete;
    ~CVarManagerWrapper();

    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description = "",
                             bool searchable = true, bool hasMin = false, float min = 0.0f, bool hasMax = false,
                             float max = 0.0f, bool saveToConfig = true);
    void registerNotifier(std::string name, std::function<void(std::vector<std::string>)> notifier,
                          std::string description, unsigned char permissions);
    void executeCommand(std::string command, bool log = true);
    void log(std::string text);
    CVarWrapper getCvar(std::string name);

private:
    Registrar* registrar;
};
