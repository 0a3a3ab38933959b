// Gorvane::drawSettings: the plug-in's page inside the host's settings window,
// drawn afresh on every frame into the context the host handed over.
#include "Gorvane.h"
#include "PanelBlocks.h"

void Gorvane::drawSettings() {
    drawBindingsBlock(*this);
    drawNewBindingBlock(*this);
}
