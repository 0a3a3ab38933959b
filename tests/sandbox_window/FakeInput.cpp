// XTest requests for the window suite's input.
#include "tests/sandbox_window/FakeInput.h"

#include <stdexcept>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The key that gives the symbol, and whether it is the key's shifted symbol.
KeyCode keyFor(Display* display, KeySym symbol, bool& shifted) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) {
        throw std::runtime_error("no key on this keyboard gives X key symbol " + std::to_string(symbol));
    }
    // Index 0, 0 is the key's symbol without Shift: on a US layout 'A' finds the key whose plain
    // symbol is 'a', so shifted becomes true.
    shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    return code;
}

} // namespace

FakeInput::FakeInput() : display(XOpenDisplay(nullptr)) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display) {
        throw std::runtime_error("cannot open the X display");
    }
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTest extension");
    }
}

FakeInput::~FakeInput() {
    if (display) {
        XCloseDisplay(display);
    }
}

void FakeInput::moveTo(int x, int y) {
    // Screen -1 means the screen the pointer is already on.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    sync();
}

void FakeInput::mouseButton(bool down) {
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    sync();
}

void FakeInput::key(unsigned long keySymbol, bool down) {
    bool shifted = false;
    const KeyCode code = keyFor(display, keySymbol, shifted);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    // Shift goes down before the key and comes up after it, so the key's press and release both
    // happen under Shift. For 'A' the server sees Shift down, key down, key up, Shift up.
    if (shifted && down) {
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    if (shifted && !down) {
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    sync();
}

void FakeInput::type(const std::string& text) {
    for (const char c : text) {
        // Printable ASCII characters are their own X key symbols.
        const auto symbol = static_cast<unsigned long>(static_cast<unsigned char>(c));
        // Releasing each key before the next press lets a doubled letter, as in "ll", arrive as
        // two presses.
        key(symbol, true);
        key(symbol, false);
    }
}

void FakeInput::sync() {
    // Xlib buffers requests on the client side, and XSync flushes them before waiting. False keeps
    // events already queued on this connection.
    XSync(display, False);
}
