// The fields of a plug-in object that tests read and set, reached through the host
// interface's base classes the loader hands out. The object is a Gorvane made by the
// loaded library, whose type information stays hidden inside that library: the
// sanitizer's check of the object's dynamic type (UBSan's vptr) cannot see it, so
// the cast and every access through the class happen here, unchecked, and callers
// see the fields as plain references.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Gorvane.h"

#if defined(__clang__) || defined(__GNUC__)
#  define GORVANE_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#  define GORVANE_NO_VPTR_CHECK
#endif

struct PluginFields {
    BindingTable& bindings;
    std::optional<std::int32_t>& equippedSlot;
    std::optional<std::int32_t>& editingSlot;
    std::string& newCodeBuffer;
    std::string& editCodeBuffer;
    bool& enabled;
    std::string& bindingFilePath;
    std::shared_ptr<CVarManagerWrapper>& consoleHandle;
    std::shared_ptr<GameWrapper>& gameHandle;
};

// `object`: the plug-in object or its settings window, made by Gorvane's library.
template <typename Base>
GORVANE_NO_VPTR_CHECK PluginFields fieldsOf(Base* object) {
    Gorvane& plugin = *static_cast<Gorvane*>(object);
    return {plugin.bindings, plugin.equippedSlot,    plugin.editingSlot,   plugin.newCodeBuffer, plugin.editCodeBuffer,
            plugin.enabled,  plugin.bindingFilePath, plugin.consoleHandle, plugin.gameHandle};
}
