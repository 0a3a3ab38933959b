// The one Dear ImGui configuration shared by the host, the plug-in and the tests:
// the plug-in draws into the host's context, so both must agree on every layout.
#pragma once

#define IMGUI_DISABLE_OBSOLETE_FUNCTIONS
