// What the .exe and the .dll of the boundary tests share: classes both see,
// functions the .dll exports, all passing standard-library objects by value as the
// loader's SDK does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#ifdef MSVCABI_BUILDING_DLL
#  define MSVCABI_DLL __declspec(dllexport)
#else
#  define MSVCABI_DLL __declspec(dllimport)
#endif

// The library layout the loader's SDK was built with.
static_assert(sizeof(std::string) == 32);
static_assert(sizeof(std::function<void(std::vector<std::string>)>) == 64);
static_assert(sizeof(std::shared_ptr<int>) == 16);

namespace Sandbox::Plugins {

class Tool {
public:
    virtual ~Tool() = default;
    virtual std::string name() const = 0;
};

class Labelled {
public:
    virtual ~Labelled() = default;
    virtual std::string label() const = 0;
};

struct Settings {
    virtual ~Settings() = default;
};

} // namespace Sandbox::Plugins

struct DllError {
    int code;
};

// Run-time types: the .dll makes a class the .exe never sees (Hammer : Tool, Labelled).
MSVCABI_DLL std::unique_ptr<Sandbox::Plugins::Tool> makeHammer();
MSVCABI_DLL const std::type_info& toolTypeInDll();
MSVCABI_DLL bool dllSeesLabelled(Sandbox::Plugins::Tool* tool);

// Exceptions.
MSVCABI_DLL void throwRuntimeError(std::string message);
MSVCABI_DLL void throwDllError(int code);
MSVCABI_DLL int unwoundInDll();
MSVCABI_DLL void callThroughDll(void (*callback)());
MSVCABI_DLL int catchInDll(void (*callback)());

// Values both ways.
MSVCABI_DLL std::size_t takeString(std::string text);
MSVCABI_DLL std::string makeString(std::string prefix);
MSVCABI_DLL std::size_t callWithWords(std::function<void(std::vector<std::string>)> notifier);
MSVCABI_DLL std::function<std::string(std::string)> makeGreeter(std::string greeting);
MSVCABI_DLL std::shared_ptr<std::string> makeShared(std::string text);
MSVCABI_DLL long keepShared(std::shared_ptr<std::string> value);
MSVCABI_DLL void dropKept();
