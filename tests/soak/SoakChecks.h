// After each step: does the product agree with the model? The console output and
// the game's commands of the step, gv_list and gv_enabled, the plug-in's fields,
// the settings page as the last frame drew it, and the binding file on disk,
// including whether the step rewrote it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/soak/SoakModel.h"
#include "tests/soak/SoakSession.h"

class SoakChecker {
public:
    explicit SoakChecker(SoakSession& checked) : session(checked) {}

    // Forgets the console output and game commands from before the step.
    void beginStep();
    // Draws one frame, then lists every disagreement with the model, one line each.
    std::vector<std::string> compare(const SoakModel& model, const StepExpectation& step);

private:
    void compareFile(const SoakModel& model, const StepExpectation& step, std::vector<std::string>& differences);
    void markFile();

    SoakSession& session;
    // The file's modification time as the last step left it: set back into the
    // past, so that any rewrite shows as a newer time.
    std::optional<std::filesystem::file_time_type> markedTime;
};
