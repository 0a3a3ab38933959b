// The pages a frame is measured with: the plug-in's settings panel, and the
// baseline of bare collapsing headers in the same host window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plugin/Gorvane.h"
#include "tests/support/HeadlessFrame.h"

// Frames after which every buffer of a frame has reached its size: the state the
// per-frame figures are taken in.
constexpr int kWarmUpFrames = 30;

// drawSettings of a plug-in object holding `bindings` bindings.
class SettingsPage {
public:
    SettingsPage(HeadlessFrame& frame, std::size_t bindings);
    void draw() { plugin.drawSettings(); }
    void operator()() { draw(); }

    // Puts the first binding in edit mode with its header open, as clicks on its
    // header and on "Edit" would. False when no edit form appeared.
    bool openFirstInEditMode(HeadlessFrame& frame);

private:
    Gorvane plugin;
};

// PushID(slot), CollapsingHeader with the panel's label, PopID: once per binding,
// with the labels made beforehand.
class BareHeadersPage {
public:
    explicit BareHeadersPage(std::size_t count);
    void draw();
    void operator()() { draw(); }

private:
    std::vector<std::string> labels;
};
