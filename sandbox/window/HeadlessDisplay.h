// A private X server (Xvfb) for drawing where no display is present: started on a
// free display number, made this process's DISPLAY, and stopped again when done.
#pragma once

#include <string>
#include <sys/types.h>

namespace sandbox {

// Whether a window could be shown on the user's own display.
bool displayPresent();

class HeadlessDisplay {
public:
    HeadlessDisplay() = default;
    ~HeadlessDisplay(); // stops the server and restores DISPLAY
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // Starts Xvfb with one screen of this size and points DISPLAY at it; false
    // with `error` set when it cannot be started.
    bool start(int width, int height, std::string& error);

private:
    pid_t server = -1;
    bool hadDisplay = false;
    std::string previousDisplay;
};

} // namespace sandbox
