// Kept in its own file so that, like the hook, it is a real call the compiler
// cannot fold into the benchmark loop.
#include "bench/BaselineEquip.h"

#include <cstdint>
#include <cstring>

using namespace gorvane;

void applyByLookup(const BindingTable& bindings, CVarManagerWrapper& console, ActorWrapper /*caller*/, void* parameters,
                   std::string /*eventName*/) {
    std::int32_t slot = 0;
    std::memcpy(&slot, parameters, sizeof slot);
    const auto binding = bindings.find(slot);
    if (binding == bindings.end()) {
        return;
    }
    console.executeCommand("cl_itemmod_code " + binding->second, true);
    console.executeCommand("cl_itemmod_enabled 1", true);
}
