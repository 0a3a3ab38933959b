// What the test-engine copy of Dear ImGui adds to imconfig.h (the loader's
// configuration): a failed assertion (an unbalanced push/pop, a missing End) must
// fail the test that caused it, in every build type, instead of aborting the
// process or passing unseen. ForwardingHooks.cpp, compiled into that copy, defines
// the handler; it does not return.
#pragma once

[[noreturn]] void gorvaneImGuiAssertFailed(const char* expression, const char* file, int line);
#define IM_ASSERT(_EXPR) ((_EXPR) ? (void)0 : gorvaneImGuiAssertFailed(#_EXPR, __FILE__, __LINE__))
