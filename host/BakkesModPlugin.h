// The plug-in side of the host contract: the descriptor a plug-in library exports,
// the base class of every plug-in, and the settings-window interface. The host
// reads all three by their bytes and table slots, so each layout is pinned below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/CVarManagerWrapper.h"
#include "host/GameWrapper.h"
#include "host/SdkExport.h"

namespace BakkesMod::Plugin {

// The interface version this host speaks; a descriptor with another is refused.
constexpr std::int16_t kInterfaceVersion = 95;

// The record a plug-in library exports under the plain name `exports`. The
// loader's fields are a Windows `short` and `unsigned long`; fixed widths keep
// the one layout on Linux too, where those types are wider.
struct PluginDescriptor {
    std::int16_t interfaceVersion;
    const char* sourceFile;
    const char* typeName;
    const char* displayName;
    const char* versionText;
    std::uint32_t category;
    // Returns the address of the library's std::shared_ptr that owns the plug-in
    // object; the object begins with its BakkesModPlugin part.
    std::uintptr_t (*createEntry)();
    void (*destroyEntry)();
};

// The host reads the record by these offsets, with 64-bit pointers.
static_assert(sizeof(void*) == 8, "the host's records are laid out for 64-bit pointers");
static_assert(sizeof(PluginDescriptor) == 64);
static_assert(offsetof(PluginDescriptor, interfaceVersion) == 0);
static_assert(offsetof(PluginDescriptor, sourceFile) == 8);
static_assert(offsetof(PluginDescriptor, typeName) == 16);
static_assert(offsetof(PluginDescriptor, displayName) == 24);
static_assert(offsetof(PluginDescriptor, versionText) == 32);
static_assert(offsetof(PluginDescriptor, category) == 40);
static_assert(offsetof(PluginDescriptor, createEntry) == 48);
static_assert(offsetof(PluginDescriptor, destroyEntry) == 56);

// The host writes into objects of this class: the table of virtual operations,
// then the two handles. Every member is inline and the special members are the
// compiler's; the plug-in library exports the class, which on Windows makes its
// DLL define and export them all.
class BAKKESMOD_PLUGIN_API BakkesModPlugin {
public:
    virtual void onLoad() {}
    virtual void onUnload() {}

    std::shared_ptr<CVarManagerWrapper> consoleHandle;
    std::shared_ptr<GameWrapper> gameHandle;
};

// Neither library exports this one: each module that needs its table or type
// information has its own copy, and a cast between the plug-in's two bases finds
// it by name.
class PluginSettingsWindow {
public:
    virtual ~PluginSettingsWindow() = default;
    virtual void drawSettings() = 0;
    virtual std::string panelName() = 0;
    virtual void setUiContext(std::uintptr_t context) = 0;
};

static_assert(sizeof(BakkesModPlugin) == 40);
static_assert(sizeof(PluginSettingsWindow) == 8);
// offsetof on a class with virtual functions is the compiler's extension, which
// every compiler that builds us has; it is what pins the handles.
#if defined(__GNUC__) || defined(__clang__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(offsetof(BakkesModPlugin, consoleHandle) == 8);
static_assert(offsetof(BakkesModPlugin, gameHandle) == 24);
#if defined(__GNUC__) || defined(__clang__)
#  pragma GCC diagnostic pop
#endif

} // namespace BakkesMod::Plugin

// What a plug-in library exports, under plain names; only a plug-in defines them.
#if defined(BAKKESMOD_PLUGIN_BUILD)
extern "C" {
GV_DLL_EXPORT extern BakkesMod::Plugin::PluginDescriptor exports;
GV_DLL_EXPORT std::uintptr_t getPlugin();
GV_DLL_EXPORT void deleteMe();
}
#endif
