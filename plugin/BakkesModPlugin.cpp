// Members of the SDK's plug-in base class. The plug-in library defines and
// exports them; a host that needs the class's type information compiles this too.
#include "BakkesModPlugin.h"

#include <utility>

namespace BakkesMod::Plugin {

BakkesModPlugin::BakkesModPlugin() = default;
BakkesModPlugin::BakkesModPlugin(const BakkesModPlugin& other) = default;
BakkesModPlugin::BakkesModPlugin(BakkesModPlugin&& other) noexcept = default;
BakkesModPlugin& BakkesModPlugin::operator=(const BakkesModPlugin& other) = default;
BakkesModPlugin& BakkesModPlugin::operator=(BakkesModPlugin&& other) noexcept = default;
// Members are destroyed in reverse order: gameHandle is released before consoleHandle.
BakkesModPlugin::~BakkesModPlugin() = default;

void BakkesModPlugin::onLoad() {}
void BakkesModPlugin::onUnload() {}

} // namespace BakkesMod::Plugin
