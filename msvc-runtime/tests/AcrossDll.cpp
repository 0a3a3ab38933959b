// The .dll of the boundary tests (AcrossDll.h): every object it makes is freed by
// the .exe and the other way round, every exception crosses, every type is asked
// for on the other side.
#define MSVCABI_BUILDING_DLL
#include "msvc-runtime/tests/AcrossDll.h"

#include <stdexcept>

// Only this module knows the class.
namespace Workshop {
class Hammer : public Sandbox::Plugins::Tool, public Sandbox::Plugins::Labelled {
public:
    std::string name() const override { return "hammer"; }
    std::string label() const override { return "heavy"; }
};
} // namespace Workshop

namespace {

int unwound = 0;

struct CountsUnwinding {
    ~CountsUnwinding() { ++unwound; }
};

std::shared_ptr<std::string> kept;

} // namespace

std::unique_ptr<Sandbox::Plugins::Tool> makeHammer() {
    return std::make_unique<Workshop::Hammer>();
}

const std::type_info& toolTypeInDll() {
    return typeid(Sandbox::Plugins::Tool);
}

bool dllSeesLabelled(Sandbox::Plugins::Tool* tool) {
    return dynamic_cast<Sandbox::Plugins::Labelled*>(tool) != nullptr;
}

void throwRuntimeError(std::string message) {
    throw std::runtime_error(message);
}

void throwDllError(int code) {
    throw DllError{code};
}

int unwoundInDll() {
    return unwound;
}

void callThroughDll(void (*callback)()) {
    CountsUnwinding guard;
    callback();
}

int catchInDll(void (*callback)()) {
    try {
        callback();
    } catch (const std::exception& failure) {
        return std::string(failure.what()) == "from the exe" ? 1 : 2;
    } catch (...) {
        return 3;
    }
    return 0;
}

std::size_t takeString(std::string text) {
    return text.size();
}

std::string makeString(std::string prefix) {
    return prefix + std::string(100, 'x');
}

std::size_t callWithWords(std::function<void(std::vector<std::string>)> notifier) {
    std::vector<std::string> words{"gv_bind", "0", std::string(64, 'c')};
    notifier(words);
    return words.size();
}

std::function<std::string(std::string)> makeGreeter(std::string greeting) {
    return [greeting](std::string name) { return greeting + ", " + name; };
}

std::shared_ptr<std::string> makeShared(std::string text) {
    return std::make_shared<std::string>(text);
}

long keepShared(std::shared_ptr<std::string> value) {
    kept = value;
    return value.use_count();
}

void dropKept() {
    kept.reset();
}
