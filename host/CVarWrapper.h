// A handle to one console variable. A host value type: copied and destroyed only
// through pluginsdk, which counts the live handles.
#pragma once

#include <functional>
#include <string>

#include "SdkExport.h"

class PLUGINSDK_API CVarWrapper {
public:
    struct State;
    explicit CVarWrapper(State* state);
    CVarWrapper(const CVarWrapper& other);
    CVarWrapper& operator=(const CVarWrapper& other);
    ~CVarWrapper();

    bool IsNull() const;
    void addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback);
    bool getBoolValue();
    int getIntValue();
    float getFloatValue();
    std::string getStringValue();
    void setValue(int value);
    void setValue(std::string value);

private:
    State* state;
};
