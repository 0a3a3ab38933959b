// Static constructors, destructors and atexit, in an .exe and in a .dll loaded and
// unloaded at run time: constructors in order of definition; at the end, atexit
// functions and destructors newest first, a .dll's when it unloads (after its
// DllMain saw the detach), an .exe's at exit(). Each order is printed by a child
// process and compared whole.
#include "Check.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Loud {
    const char* name;
    explicit Loud(const char* n) : name(n) { std::printf("construct %s\n", name); }
    ~Loud() { std::printf("destroy %s\n", name); }
};

Loud first("exe first");
Loud second("exe second");

void firstAtexit() {
    std::printf("exe atexit 1\n");
}
void secondAtexit() {
    std::printf("exe atexit 2\n");
}

const Loud& localStatic() {
    static Loud local("exe local static");
    return local;
}

int exeOrder() {
    std::printf("main\n");
    std::atexit(firstAtexit);
    localStatic();
    std::atexit(secondAtexit);
    return 0;
}

int dllOrder() {
    std::printf("load\n");
    HMODULE dll = LoadLibraryA("msvcabi_startup_dll.dll");
    if (!dll) {
        std::printf("LoadLibrary failed\n");
        return 1;
    }
    auto registerAtexit = reinterpret_cast<void (*)()>(GetProcAddress(dll, "registerAtexit"));
    registerAtexit();
    std::printf("unload\n");
    FreeLibrary(dll);
    std::printf("unloaded\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "exe") == 0) {
        return exeOrder();
    }
    if (argc == 2 && std::strcmp(argv[1], "dll") == 0) {
        return dllOrder();
    }

    msvcabi::ChildRun exe = msvcabi::runSelf("exe");
    CHECK_EQ(exe.exitCode, 0ul);
    CHECK_EQ(exe.output, "construct exe first\n"
                         "construct exe second\n"
                         "main\n"
                         "construct exe local static\n"
                         "exe atexit 2\n"
                         "destroy exe local static\n"
                         "exe atexit 1\n"
                         "destroy exe second\n"
                         "destroy exe first\n");

    msvcabi::ChildRun dll = msvcabi::runSelf("dll");
    CHECK_EQ(dll.exitCode, 0ul);
    CHECK_EQ(dll.output, "construct exe first\n"
                         "construct exe second\n"
                         "load\n"
                         "construct dll first\n"
                         "construct dll second\n"
                         "DllMain attach\n"
                         "unload\n"
                         "DllMain detach\n"
                         "dll atexit\n"
                         "destroy dll second\n"
                         "destroy dll first\n"
                         "unloaded\n"
                         "destroy exe second\n"
                         "destroy exe first\n");
    return msvcabi::finish();
}
