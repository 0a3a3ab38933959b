// CVarWrapper: a counted handle to one console variable of the sandbox console.
#include "host/CVarWrapper.h"

#include <climits>
#include <utility>

#include "sandbox/pluginsdk/Console.h"
#include "sandbox/pluginsdk/WrapperState.h"

namespace {

// Reads and writes one console variable through a handle that does not keep it alive. The weak
// pointer is locked anew for each use, so once the console has dropped the variable the handle
// acts as null: reads give empty text or zero, and writes do nothing. Reads pass through
// valueText, and the numeric getters parse its result. Writes go to the console as text, where the
// variable's rules and listeners apply.
std::shared_ptr<sandbox::ConsoleVariable> liveVariable(const CVarWrapper::State& state) {
    return state.variable.lock();
}

// The variable's name is the call's argument; a null handle has none.
void recordCall(const CVarWrapper::State& state, const char* name) {
    const auto variable = liveVariable(state);
    state.console->hostCalls.record(name, variable ? variable->name : std::string());
}

// The value as read now; a change given on cue for this read lands before the
// caller gets it.
std::string valueText(const CVarWrapper::State& state) {
    const auto variable = liveVariable(state);
    if (!variable) {
        return std::string();
    }
    // Copied before the cues land, so this read still returns the old value. With value 1 and a
    // cue for 2 due now, the caller gets 1 and the next read gives 2.
    std::string value = state.console->valueOf(*variable);
    state.console->noteValueRead(variable);
    return value;
}

float numericValue(const CVarWrapper::State& state) {
    // Text that is not a number reads as zero, as does a null handle.
    return sandbox::parseNumber(valueText(state)).value_or(0.0f);
}

} // namespace

CVarWrapper CVarWrapper::State::handle(const std::shared_ptr<sandbox::ConsoleVariable>& variable,
                                       sandbox::Console& console, sandbox::OwnerId owner) {
    return CVarWrapper(std::make_unique<State>(State{variable, &console, owner, {}}));
}

CVarWrapper::CVarWrapper(std::unique_ptr<State> handleState) : state(std::move(handleState)) {}

// The copy has a state of its own but refers to the same variable.
CVarWrapper::CVarWrapper(const CVarWrapper& other) : state(std::make_unique<State>(*other.state)) {}

CVarWrapper& CVarWrapper::operator=(CVarWrapper other) {
    state.swap(other.state);
    return *this;
}

CVarWrapper::~CVarWrapper() = default;

bool CVarWrapper::IsNull() {
    recordCall(*state, "IsNull");
    // Does not go through valueText, so it is not counted as a read for the cues.
    return liveVariable(*state) == nullptr;
}

void CVarWrapper::addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback) {
    recordCall(*state, "addOnValueChanged");
    if (const auto variable = liveVariable(*state)) {
        // The listener is filed under the handle's owner, who may not be the variable's owner.
        state->console->addChangeListener(*variable, sandbox::ChangeListener{state->owner, std::move(callback)});
    }
}

bool CVarWrapper::getBoolValue() {
    recordCall(*state, "getBoolValue");
    // A value of 0.5 is true here, though getIntValue gives 0 for it.
    return numericValue(*state) != 0.0f;
}

int CVarWrapper::getIntValue() {
    recordCall(*state, "getIntValue");
    const float number = numericValue(*state);
    // Out-of-range conversion would be undefined; saturate instead.
    if (number >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (number <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    // The fraction is cut off towards zero: -2.7 gives -2.
    return static_cast<int>(number);
}

float CVarWrapper::getFloatValue() {
    recordCall(*state, "getFloatValue");
    return numericValue(*state);
}

std::string CVarWrapper::getStringValue() {
    recordCall(*state, "getStringValue");
    return valueText(*state);
}

void CVarWrapper::setValue(int value) {
    // The text overload does the recording, so one call leaves one entry.
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(std::string value) {
    recordCall(*state, "setValue");
    if (const auto variable = liveVariable(*state)) {
        // The change callbacks run before this returns.
        state->console->setVariable(variable, value);
    }
}
