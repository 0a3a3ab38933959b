// The one Dear ImGui configuration shared by the host, the plug-in and the tests:
// the plug-in draws into the host's context, so both must agree on every layout.
#pragma once

#define IMGUI_DISABLE_OBSOLETE_FUNCTIONS

// A copy built with the test-engine hooks serves the UI tests. There a failed
// assertion (an unbalanced push/pop, a missing End) must fail the test that caused
// it, in every build type, instead of aborting the process or passing unseen.
// The binary that links such a copy defines the handler; it does not return.
#ifdef IMGUI_ENABLE_TEST_ENGINE
[[noreturn]] void gorvaneImGuiAssertFailed(const char* expression, const char* file, int line);
#  define IM_ASSERT(_EXPR) ((_EXPR) ? (void)0 : gorvaneImGuiAssertFailed(#_EXPR, __FILE__, __LINE__))
#endif
