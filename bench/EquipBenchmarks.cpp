// Equipping a bound preset: the plug-in's equip hook against one lookup and the
// same two commands, both sending through a console handle of the sandbox.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "BaselineEquip.h"
#include "BenchCounters.h"
#include "BenchFixtures.h"
#include "Engine.h"
#include "Gorvane.h"

namespace {

// The sandbox console keeps every line it ran and printed; these are dropped
// this often, outside the timing, so memory stays flat over millions of equips.
constexpr std::int64_t kIterationsBetweenClears = 1024;

// A plug-in object as the host leaves it after onLoad, without the registrations.
struct EquipSetup {
    explicit EquipSetup(std::size_t bindings) : engine(folder.path()) {
        const sandbox::OwnerId owner = engine.newOwner();
        plugin.consoleHandle = engine.makeConsoleHandle(owner);
        plugin.gameHandle = engine.makeGameHandle(owner);
        plugin.bindings = makeBindingTable(bindings);
        equippedSlot = static_cast<std::int32_t>(bindings / 2);
    }

    ScratchFolder folder;
    sandbox::Engine engine;
    Gorvane plugin;
    std::int32_t equippedSlot = 0;
};

template <typename Equip>
void runEquips(benchmark::State& state, EquipSetup& setup, Equip equip) {
    const ActorWrapper caller(reinterpret_cast<std::uintptr_t>(&setup));
    const std::string eventName = sandbox::kEquipPresetEvent;
    std::int32_t parameters = setup.equippedSlot;
    const std::size_t allocationsBefore = operatorNewCount();
    std::int64_t sinceClear = 0;
    for (auto _ : state) {
        equip(caller, &parameters, eventName);
        if (++sinceClear == kIterationsBetweenClears) {
            sinceClear = 0;
            state.PauseTiming();
            setup.engine.console.clearOutput();
            setup.engine.game.clearReceivedCommands();
            state.ResumeTiming();
        }
    }
    reportPerIteration(state, "allocations", operatorNewCount() - allocationsBefore);
    reportBindings(state, setup.plugin.bindings.size());
    const sandbox::ItemModState& itemMod = setup.engine.game.itemMod();
    if (itemMod.code != setup.plugin.bindings.at(setup.equippedSlot) || !itemMod.enabled) {
        state.SkipWithError("the equipped preset's code did not reach the game");
    }
}

void equipGorvane(benchmark::State& state) {
    EquipSetup setup(static_cast<std::size_t>(state.range(0)));
    runEquips(state, setup, [&](const ActorWrapper& caller, void* parameters, const std::string& eventName) {
        setup.plugin.handleEquipPreset(caller, parameters, eventName);
    });
    if (setup.plugin.equippedSlot != setup.equippedSlot) {
        state.SkipWithError("the hook did not record the equipped slot");
    }
}

void equipBaseline(benchmark::State& state) {
    EquipSetup setup(static_cast<std::size_t>(state.range(0)));
    CVarManagerWrapper& console = *setup.plugin.consoleHandle;
    runEquips(state, setup, [&](const ActorWrapper& caller, void* parameters, const std::string& eventName) {
        applyByLookup(setup.plugin.bindings, console, caller, parameters, eventName);
    });
}

void tableSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond)->UseRealTime();
}

} // namespace

BENCHMARK(equipGorvane)->Name("equip/gorvane")->Apply(tableSizes);
BENCHMARK(equipBaseline)->Name("equip/baseline")->Apply(tableSizes);
