// Equipping a bound preset: the plug-in's equip hook against one lookup and the
// same two commands, both sending through a console handle of the sandbox.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

// A plug-in object as the host leaves it after onLoad, without the registrations.
struct EquipSetup {
    explicit EquipSetup(std::size_t bindings) : engine(folder.path()) {
        const sandbox::OwnerId owner = engine.newOwner();
        PluginFields fields;
        fields.consoleHandle = engine.makeConsoleHandle(owner);
        fields.gameHandle = engine.makeGameHandle(owner);
        fields.bindings = makeBindingTable(bindings);
        setFields(&plugin, fields);
        equippedSlot = static_cast<std::int32_t>(bindings / 2);
    }

    TempFolder folder;
    sandbox::Engine engine;
    Gorvane plugin;
    std::int32_t equippedSlot = 0;
};

void equip(benchmark::State& state) {
    EquipSetup setup(static_cast<std::size_t>(state.range(0)));
    const PluginFields before = fieldsOf(&setup.plugin);
    CVarManagerWrapper& console = *before.consoleHandle;
    // What the host hands to the hook: the caller, the parameter block, the event
    // name; both sides get copies of the same, as from the host.
    const ActorWrapper caller(reinterpret_cast<std::uintptr_t>(&setup));
    const std::string eventName = sandbox::kEquipPresetEvent;
    std::int32_t parameters = setup.equippedSlot;
    int sinceClear = 0;
    runPaired(
        state, kEquipsPerBlock, [&] { setup.plugin.handleEquipPreset(caller, &parameters, eventName); },
        [&] { applyByLookup(before.bindings, console, caller, &parameters, eventName); },
        [&] {
            if (++sinceClear == kIterationsBetweenClears) {
                sinceClear = 0;
                setup.engine.console.clearOutput();
                setup.engine.game.clearReceivedCommands();
                setup.engine.console.hostCalls.clear();
            }
        });
    const sandbox::ItemModState& itemMod = setup.engine.game.itemMod();
    const PluginFields after = fieldsOf(&setup.plugin);
    if (itemMod.code != after.bindings.at(setup.equippedSlot) || !itemMod.enabled ||
        after.equippedSlot != setup.equippedSlot) {
        state.SkipWithError("the equipped preset's code did not reach the game");
    }
    reportBindings(state, after.bindings.size());
}

void equipSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kTableSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    benchmark->Arg(static_cast<std::int64_t>(kGrowthCheckSize));
    benchmark->Unit(benchmark::kNanosecond)->UseManualTime();
}

} // namespace

BENCHMARK(equip)->Name("equip/gorvane")->Apply(equipSizes);
