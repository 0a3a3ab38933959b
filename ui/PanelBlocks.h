// The two blocks of the settings panel, drawn one after the other by drawSettings.
#pragma once

class Gorvane;

// Title, enable switch and the list of bindings, each editable and removable.
void drawBindingsBlock(Gorvane& plugin);

// The new-binding form, the status lines, the help header and the about text.
void drawNewBindingBlock(Gorvane& plugin);
