// Export markers for the two sides of the host boundary: the SDK library
// (pluginsdk) and the plug-in library, which defines the members of its base class.
#pragma once

#if defined(_WIN32)
#  define GV_DLL_EXPORT __declspec(dllexport)
#  define GV_DLL_IMPORT __declspec(dllimport)
#else
#  define GV_DLL_EXPORT __attribute__((visibility("default")))
#  define GV_DLL_IMPORT __attribute__((visibility("default")))
#endif

#if defined(PLUGINSDK_BUILD)
#  define PLUGINSDK_API GV_DLL_EXPORT
#else
#  define PLUGINSDK_API GV_DLL_IMPORT
#endif

// The plug-in library exports the whole of BakkesModPlugin (its table, type
// information and the compiler's special members); every other module that needs
// them compiles its own copy from the header, where they are all inline.
#if defined(BAKKESMOD_PLUGIN_BUILD) || !defined(_WIN32)
#  define BAKKESMOD_PLUGIN_API GV_DLL_EXPORT
#else
#  define BAKKESMOD_PLUGIN_API
#endif
