// The host calls plug-ins make, in the order they arrive, each with its main
// argument (the name it registers or reads, the line it logs, the event it hooks),
// so that a test can read back the order of a plug-in's calls. Calls may come from
// the render thread and the game thread, so the list is guarded. It keeps the
// newest calls only, so a session that runs for hours does not grow without end.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "host/SdkExport.h"

namespace sandbox {

struct HostCall {
    std::string name;
    std::string argument;

    bool operator==(const HostCall& other) const { return name == other.name && argument == other.argument; }
};

class PLUGINSDK_API HostCallLog {
public:
    // Far more than a plug-in's load makes; a test clears the log before it acts.
    static constexpr std::size_t kKept = 4096;

    void record(std::string name, std::string argument);
    std::vector<HostCall> calls() const;
    void clear();

private:
    mutable std::mutex mutex;
    std::deque<HostCall> recorded;
};

} // namespace sandbox
