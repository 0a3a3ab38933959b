// Equipping a bound preset: the plug-in's equip hook against one lookup and the
// same two commands, both sending through a console handle of the sandbox; and the
// hook with following on against the same hook with following off, over a garage
// whose names the plug-in has learned.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BaselineEquip.h"
#include "bench/BenchCounters.h"
#include "bench/BenchFixtures.h"
#include "sandbox/pluginsdk/Engine.h"
#include "plugin/Gorvane.h"
#include "bench/PairedRun.h"
#include "tests/support/PluginFields.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

// Equips per timed block: enough that reading the clock costs next to nothing.
constexpr int kEquipsPerBlock = 16;

// The sandbox console keeps every line it ran and printed; they are dropped this
// often, untimed, so memory stays flat over millions of equips.
constexpr int kIterationsBetweenClears = 64;

// The most presets the settings page binds: a full garage.
constexpr std::size_t kGaragePresets = 50;

// The game function that reads one preset's name, as the sandbox records it.
constexpr const char* kNameRead = "LoadoutSetWrapper::GetName";

std::vector<std::string> garageOfNamedPresets() {
    std::vector<std::string> names;
    for (std::size_t preset = 1; preset <= kGaragePresets; ++preset) {
        names.push_back("Garage look " + std::to_string(preset));
    }
    return names;
}

// A plug-in object as the host leaves it after onLoad, without the registrations,
// alone in an engine of its own, equipping one slot as the game's hook would.
struct EquipSetup {
    EquipSetup(std::size_t bindings, bool follow, std::int32_t slot)
        : engine(folder.path()), caller(reinterpret_cast<std::uintptr_t>(this)), equippedSlot(slot), parameters(slot) {
        const sandbox::OwnerId owner = engine.newOwner();
        PluginFields fields;
        fields.consoleHandle = engine.makeConsoleHandle(owner);
        fields.gameHandle = engine.makeGameHandle(owner);
        fields.bindings = makeBindingTable(bindings);
        fields.follow = follow;
        setFields(&plugin, fields);
    }

    void equip() { plugin.handleEquipPreset(caller, &parameters, eventName); }

    // Drops what the sandbox recorded of the equips, untimed.
    void clearRecords() {
        engine.console.clearOutput();
        engine.game.clearReceivedCommands();
        engine.console.hostCalls.clear();
    }

    // One more equip by the plug-in alone, Item Mod switched off first, sends the
    // equipped slot's code and switches it on; the plug-in saw the equip, and the
    // table is the one it started with: nothing moved. (After a paired run the game
    // holds the code either side sent, so that proves nothing of the plug-in.)
    bool equipSendsTheCode(const BindingTable& table) {
        engine.console.execute("cl_itemmod_enabled 0");
        engine.game.clearReceivedCommands();
        equip();
        const auto bound = table.find(equippedSlot);
        if (bound == table.end()) {
            return false;
        }
        const std::vector<std::string> sent{"cl_itemmod_code " + bound->second, "cl_itemmod_enabled 1"};
        const sandbox::ItemModState itemMod = engine.game.itemMod();
        const PluginFields after = fieldsOf(&plugin);
        return engine.game.receivedCommands() == sent && itemMod.code == bound->second && itemMod.enabled &&
               after.equippedSlot == equippedSlot && after.bindings == table;
    }

    // How many preset names one more equip reads from the garage.
    std::size_t namesReadByAnEquip() {
        engine.console.hostCalls.clear();
        equip();
        const std::vector<sandbox::HostCall> calls = engine.console.hostCalls.calls();
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [](const sandbox::HostCall& call) { return call.name == kNameRead; }));
    }

    TempFolder folder;
    sandbox::Engine engine;
    Gorvane plugin;
    // What the host hands to the hook: the caller, the parameter block, the event
    // name; the baseline gets copies of the same, as from the host.
    const ActorWrapper caller;
    const std::string eventName = sandbox::kEquipPresetEvent;
    const std::int32_t equippedSlot;
    std::int32_t parameters;
};

// Calls `clear` once every kIterationsBetweenClears calls.
template <typename Clear>
auto clearingNowAndThen(Clear clear) {
    return [clear, sinceClear = 0]() mutable {
        if (++sinceClear == kIterationsBetweenClears) {
            sinceClear = 0;
            clear();
        }
    };
}

// The hook against applyByLookup, the sandbox's garage empty (nothing to read), with
// following on or off.
void equipAgainstLookup(benchmark::State& state, bool follow) {
    const auto size = static_cast<std::size_t>(state.range(0));
    EquipSetup setup(size, follow, static_cast<std::int32_t>(size / 2));
    const BindingTable table = makeBindingTable(size);
    CVarManagerWrapper& console = *fieldsOf(&setup.plugin).consoleHandle;
    runPaired(
        state, kEquipsPerBlock, [&] { setup.equip(); },
        [&] { applyByLookup(table, console, setup.caller, &setup.parameters, setup.eventName); },
        clearingNowAndThen([&] { setup.clearRecords(); }));
    if (!setup.equipSendsTheCode(table)) {
        state.SkipWithError("the equipped preset's code did not reach the game");
    }
    reportBindings(state, size);
}

void equip(benchmark::State& state) {
    equipAgainstLookup(state, true);
}

void equipFollowingOff(benchmark::State& state) {
    equipAgainstLookup(state, false);
}

// The hook with following on against the hook with following off, each plug-in in
// an engine of its own whose garage holds the same 50 presets. One equip first
// reads the whole list and learns every name; from then on nothing moves, and each
// equip with following on reads one name (the common case), while one with
// following off reads nothing. The equipped slot is inside the garage.
void equipFollowingGarage(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> garage = garageOfNamedPresets();
    const auto slot = static_cast<std::int32_t>(std::min(size, kGaragePresets) / 2);
    EquipSetup following(size, true, slot);
    EquipSetup notFollowing(size, false, slot);
    for (EquipSetup* setup : {&following, &notFollowing}) {
        setup->engine.game.garage.setPresets(garage);
        setup->equip();
    }
    runPaired(
        state, kEquipsPerBlock, [&] { following.equip(); }, [&] { notFollowing.equip(); }, clearingNowAndThen([&] {
            following.clearRecords();
            notFollowing.clearRecords();
        }));
    const BindingTable table = makeBindingTable(size);
    if (!following.equipSendsTheCode(table) || !notFollowing.equipSendsTheCode(table)) {
        state.SkipWithError("the equipped preset's code did not reach the game");
    } else if (following.namesReadByAnEquip() != 1 || notFollowing.namesReadByAnEquip() != 0) {
        state.SkipWithError("an equip following read other than the equipped preset's name (the names were not "
                            "learned), or one not following read the garage");
    }
    reportBindings(state, size);
}

void targetSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kTableSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    benchmark->Unit(benchmark::kNanosecond)->UseManualTime();
}

void equipSizes(benchmark::internal::Benchmark* benchmark) {
    targetSizes(benchmark);
    benchmark->Arg(static_cast<std::int64_t>(kGrowthCheckSize));
}

} // namespace

BENCHMARK(equip)->Name("equip/gorvane")->Apply(equipSizes);
BENCHMARK(equipFollowingOff)->Name("equip/gorvane_following_off")->Apply(targetSizes);
BENCHMARK(equipFollowingGarage)->Name("following/gorvane_50_presets")->Apply(targetSizes);
