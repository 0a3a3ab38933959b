// The settings-window interface's destructor: its key function, so the interface's
// type information lives here, where host and plug-in both find it.
#include "BakkesModPlugin.h"

namespace BakkesMod::Plugin {

PluginSettingsWindow::~PluginSettingsWindow() = default;

} // namespace BakkesMod::Plugin
