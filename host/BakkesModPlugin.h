// The plug-in side of the host contract: the descriptor a plug-in library exports,
// the base class of every plug-in, and the settings-window interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CVarManagerWrapper.h"
#include "GameWrapper.h"
#include "SdkExport.h"

namespace BakkesMod::Plugin {

// The interface version this host speaks; a descriptor with another is refused.
constexpr std::int32_t kInterfaceVersion = 95;

class BakkesModPlugin;
using PluginHolder = std::shared_ptr<BakkesModPlugin>;

// The record a plug-in library exports under the plain name `exports`.
struct PluginDescriptor {
    std::int32_t interfaceVersion;
    const char* sourceFile;
    const char* typeName;
    const char* displayName;
    const char* versionText;
    std::int32_t category;
    PluginHolder* (*createEntry)();
    void (*destroyEntry)();
};

// The host reads the record by these offsets, with 64-bit pointers.
static_assert(sizeof(void*) == 8, "the descriptor is laid out for 64-bit pointers");
static_assert(sizeof(PluginDescriptor) == 64);
static_assert(offsetof(PluginDescriptor, interfaceVersion) == 0);
static_assert(offsetof(PluginDescriptor, sourceFile) == 8);
static_assert(offsetof(PluginDescriptor, typeName) == 16);
static_assert(offsetof(PluginDescriptor, displayName) == 24);
static_assert(offsetof(PluginDescriptor, versionText) == 32);
static_assert(offsetof(PluginDescriptor, category) == 40);
static_assert(offsetof(PluginDescriptor, createEntry) == 48);
static_assert(offsetof(PluginDescriptor, destroyEntry) == 56);

// The host writes into objects of this class, so its layout is part of the
// contract: the table of virtual operations, then the two handles.
class BAKKESMOD_PLUGIN_API BakkesModPlugin {
public:
    BakkesModPlugin();
    BakkesModPlugin(const BakkesModPlugin& other);
    BakkesModPlugin(BakkesModPlugin&& other) noexcept;
    BakkesModPlugin& operator=(const BakkesModPlugin& other);
    BakkesModPlugin& operator=(BakkesModPlugin&& other) noexcept;
    ~BakkesModPlugin();

    virtual void onLoad();
    virtual void onUnload();

    std::shared_ptr<CVarManagerWrapper> consoleHandle;
    std::shared_ptr<GameWrapper> gameHandle;
};

class PLUGINSDK_API PluginSettingsWindow {
public:
    virtual ~PluginSettingsWindow();
    virtual void drawSettings() = 0;
    virtual std::string panelName() = 0;
    virtual void setUiContext(std::uintptr_t context) = 0;
};

} // namespace BakkesMod::Plugin

// What a plug-in library exports, under plain names; only a plug-in defines them.
#if defined(BAKKESMOD_PLUGIN_BUILD)
extern "C" {
GV_DLL_EXPORT extern const BakkesMod::Plugin::PluginDescriptor exports;
GV_DLL_EXPORT BakkesMod::Plugin::PluginHolder* getPlugin();
GV_DLL_EXPORT void deleteMe();
}
#endif
