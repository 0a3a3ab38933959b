// Mouse and keyboard input as the X server delivers it: XTest makes the server
// generate real pointer and key events, which reach the sandbox window through
// GLFW's event loop and the callbacks that Dear ImGui's GLFW backend installed.
#pragma once

#include <string>

typedef struct _XDisplay Display;

class FakeInput {
public:
    FakeInput(); // on the display named by DISPLAY; throws when there is none
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void moveTo(int x, int y); // screen coordinates
    void mouseButton(bool down);
    // One key by its X key symbol (e.g. XK_Return), with Shift where the symbol needs it.
    void key(unsigned long keySymbol, bool down);
    // Presses and releases each character's key; printable ASCII only.
    void type(const std::string& text);

private:
    // Returns once the server has handled every request sent so far.
    void sync();

    Display* display = nullptr;
};
