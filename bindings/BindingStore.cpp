// Gorvane::loadBindings and Gorvane::saveBindings: the binding file in the host's
// data folder, which is asked for afresh each time and never created. A file that
// exists but could not be read is never saved over while that load lasts.
#include "BindingFile.h"
#include "BindingFileIO.h"
#include "Gorvane.h"

namespace {

std::filesystem::path bindingFilePath(GameWrapper& game) {
    return game.GetDataFolder() / kBindingFileName;
}

} // namespace

void Gorvane::loadBindings() {
    bindingFileUnread = loadBindingFile(bindingFilePath(*gameHandle), bindings) == LoadResult::Unreadable;
    if (bindingFileUnread) {
        consoleHandle->log(kBindingsNotLoaded);
    }
}

void Gorvane::saveBindings() {
    if (bindingFileUnread) {
        consoleHandle->log(kBindingsNotSaved);
        return;
    }
    saveBindingFile(bindingFilePath(*gameHandle), bindings);
}
