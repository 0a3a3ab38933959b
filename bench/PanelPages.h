// The pages a frame is measured with: the plug-in's settings panel, and the
// baseline of bare collapsing headers in the same host window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Gorvane.h"
#include "HostFrame.h"

// drawSettings of a plug-in object holding `bindings` bindings.
class SettingsPage {
public:
    SettingsPage(HostFrame& frame, std::size_t bindings);
    void draw() { plugin.drawSettings(); }

    // Puts the first binding in edit mode with its header open, as clicks on its
    // header and on "Edit" would. False when no edit form appeared.
    bool openFirstInEditMode(HostFrame& frame);

private:
    Gorvane plugin;
};

// PushID(slot), CollapsingHeader with the panel's label, PopID: once per binding,
// with the labels made beforehand.
class BareHeadersPage {
public:
    explicit BareHeadersPage(std::size_t count);
    void draw();

private:
    std::vector<std::string> labels;
};
