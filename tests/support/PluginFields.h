// The fields of a plug-in object, for tests and benchmarks to read and set. Each
// call copies them out or in under the plug-in's state guard, as the plug-in's own
// entry points do, so a test may read while the game thread works.
//
// The object is often a Gorvane made by a loaded library, whose type information
// stays hidden inside that library: the sanitizer's check of an object's dynamic
// type (UBSan's vptr) cannot see it, so the cast and every access through the
// class happen here, unchecked.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "plugin/Gorvane.h"

#if defined(__clang__) || defined(__GNUC__)
#  define GORVANE_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#  define GORVANE_NO_VPTR_CHECK
#endif

struct PluginFields {
    gorvane::BindingTable bindings;
    std::optional<std::int32_t> equippedSlot;
    std::optional<std::int32_t> editingSlot;
    std::string newCodeBuffer;
    std::string editCodeBuffer;
    bool enabled = true;
    bool follow = true; // gv_follow_presets
    std::string bindingFilePath;
    // The host's handles, which the loader sets on the object before onLoad.
    std::shared_ptr<CVarManagerWrapper> consoleHandle;
    std::shared_ptr<GameWrapper> gameHandle;
};

// Gorvane's one friend: the only code outside the plug-in that touches its fields.
class PluginFieldAccess {
public:
    // `object`: the plug-in object or its settings window.
    template <typename Base>
    GORVANE_NO_VPTR_CHECK static PluginFields read(Base* object) {
        Gorvane& plugin = *static_cast<Gorvane*>(object);
        const gorvane::MutexLock guard(plugin.stateMutex);
        return {plugin.bindings,       plugin.equippedSlot, plugin.editingSlot, plugin.newCodeBuffer,
                plugin.editCodeBuffer, plugin.enabled,      plugin.follow,      plugin.bindingFilePath,
                plugin.consoleHandle,  plugin.gameHandle};
    }

    // Every save of the object tells `listener` its steps from now on (null: none).
    template <typename Base>
    GORVANE_NO_VPTR_CHECK static void listenToSaves(Base* object, gorvane::SaveSteps* listener) {
        static_cast<Gorvane*>(object)->saveSteps.store(listener, std::memory_order_release);
    }

    template <typename Base>
    GORVANE_NO_VPTR_CHECK static void write(Base* object, const PluginFields& fields) {
        Gorvane& plugin = *static_cast<Gorvane*>(object);
        const gorvane::MutexLock guard(plugin.stateMutex);
        plugin.bindings = fields.bindings;
        plugin.equippedSlot = fields.equippedSlot;
        plugin.editingSlot = fields.editingSlot;
        plugin.newCodeBuffer = fields.newCodeBuffer;
        plugin.editCodeBuffer = fields.editCodeBuffer;
        plugin.enabled = fields.enabled;
        plugin.follow = fields.follow;
        plugin.bindingFilePath = fields.bindingFilePath;
        plugin.consoleHandle = fields.consoleHandle;
        plugin.gameHandle = fields.gameHandle;
    }
};

template <typename Base>
PluginFields fieldsOf(Base* object) {
    return PluginFieldAccess::read(object);
}

template <typename Base>
void setFields(Base* object, const PluginFields& fields) {
    PluginFieldAccess::write(object, fields);
}
