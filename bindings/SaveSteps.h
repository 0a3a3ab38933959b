// A test's view into a save: the save names the steps it reaches, and a test that
// listens may hold it there, to order two saves on two threads step by step. The
// product listens to nothing: with no listener a save only checks a pointer.
#pragma once

namespace gorvane {

enum class SaveStep {
    WaitingForTurn, // another save holds the save lock: this one waits for it
    Formatted,      // the bytes to write are made, nothing is written yet
};

class SaveSteps {
public:
    virtual void reached(SaveStep step) = 0;

protected:
    ~SaveSteps() = default;
};

} // namespace gorvane
