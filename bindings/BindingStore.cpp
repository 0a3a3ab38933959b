// Gorvane::loadBindings and Gorvane::saveBindings: the binding file in the host's
// data folder, which is asked for afresh each time and never created.
#include "BindingFile.h"
#include "BindingFileIO.h"
#include "Gorvane.h"

namespace {

std::filesystem::path bindingFilePath(GameWrapper& game) {
    return game.GetDataFolder() / kBindingFileName;
}

} // namespace

void Gorvane::loadBindings() {
    loadBindingFile(bindingFilePath(*gameHandle), bindings);
}

void Gorvane::saveBindings() {
    saveBindingFile(bindingFilePath(*gameHandle), bindings);
}
