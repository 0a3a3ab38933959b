// CVarWrapper: a counted handle to one console variable of the sandbox console.
#include "CVarWrapper.h"

#include <climits>
#include <utility>

#include "Console.h"
#include "WrapperState.h"

namespace {

std::shared_ptr<sandbox::ConsoleVariable> liveVariable(const CVarWrapper::State& state) {
    return state.variable.lock();
}

std::string valueText(const CVarWrapper::State& state) {
    const auto variable = liveVariable(state);
    return variable ? state.console->valueOf(*variable) : std::string();
}

float numericValue(const CVarWrapper::State& state) {
    return sandbox::parseNumber(valueText(state)).value_or(0.0f);
}

} // namespace

CVarWrapper CVarWrapper::State::handle(const std::shared_ptr<sandbox::ConsoleVariable>& variable,
                                       sandbox::Console& console, sandbox::OwnerId owner) {
    return CVarWrapper(std::make_unique<State>(State{variable, &console, owner, {}}));
}

CVarWrapper::CVarWrapper(std::unique_ptr<State> handleState) : state(std::move(handleState)) {}

CVarWrapper::CVarWrapper(const CVarWrapper& other) : state(std::make_unique<State>(*other.state)) {}

CVarWrapper& CVarWrapper::operator=(CVarWrapper other) {
    state.swap(other.state);
    return *this;
}

CVarWrapper::~CVarWrapper() = default;

bool CVarWrapper::IsNull() {
    return liveVariable(*state) == nullptr;
}

void CVarWrapper::addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback) {
    if (const auto variable = liveVariable(*state)) {
        state->console->addChangeListener(*variable, sandbox::ChangeListener{state->owner, std::move(callback)});
    }
}

bool CVarWrapper::getBoolValue() {
    return numericValue(*state) != 0.0f;
}

int CVarWrapper::getIntValue() {
    const float number = numericValue(*state);
    // Out-of-range conversion would be undefined; saturate instead.
    if (number >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (number <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

float CVarWrapper::getFloatValue() {
    return numericValue(*state);
}

std::string CVarWrapper::getStringValue() {
    return valueText(*state);
}

void CVarWrapper::setValue(int value) {
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(std::string value) {
    if (const auto variable = liveVariable(*state)) {
        state->console->setVariable(variable, value);
    }
}
