// Saves the new fault table over the binding file named on the command line, with the
// preloaded fault library armed around the save only, and prints one line for the
// test: whether the save reported success, its error (an errno), and the library's
// report.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/faultinject/FaultInjection.h"
#include "tests/faultinject/FaultTables.h"

using namespace gorvane;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BINDING_FILE\n", argv[0]);
        return 2;
    }
    const auto arm = reinterpret_cast<FaultArmFunction>(dlsym(RTLD_DEFAULT, kFaultArmSymbol));
    const auto disarm = reinterpret_cast<FaultDisarmFunction>(dlsym(RTLD_DEFAULT, kFaultDisarmSymbol));
    if (!arm || !disarm) {
        std::fprintf(stderr, "the fault library is not preloaded\n");
        return 3;
    }
    const std::filesystem::path file = argv[1];
    const std::string bytes = formatBindings(newFaultTable());
    arm();
    const std::error_code error = saveBindingBytes(file, bytes);
    const FaultReport report = disarm();
    const bool saved = !error;
    const int saveErrno = error.value();
    std::printf("saved=%d errno=%d calls=%d faults=%d first=%s firsterrno=%d renamed-before-fault=%d "
                "wrote-before-fault=%d\n",
                saved ? 1 : 0, saved ? 0 : saveErrno, report.callsCounted, report.faultsInjected,
                report.firstFault[0] ? report.firstFault : "none", report.firstFaultErrno,
                report.renamedBeforeFault ? 1 : 0, report.wroteBeforeFault ? 1 : 0);
    return 0;
}
