// A handle to one console variable. A host value type: copied and destroyed only
// through pluginsdk, which counts the live handles. Only the host makes one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/SdkExport.h"

class PLUGINSDK_API CVarWrapper {
public:
    // The host's side of the handle; it alone makes handles, so it is where the
    // private constructor is reached from.
    struct State;

    CVarWrapper(const CVarWrapper& other);
    CVarWrapper& operator=(CVarWrapper other);
    ~CVarWrapper();

    bool IsNull();
    void addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback);
    bool getBoolValue();
    int getIntValue();
    float getFloatValue();
    std::string getStringValue();
    void setValue(int value);
    void setValue(std::string value);

private:
    explicit CVarWrapper(std::unique_ptr<State> handleState);

    std::unique_ptr<State> state;
};

static_assert(sizeof(CVarWrapper) == 8);
