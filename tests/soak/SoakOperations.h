// One random step of the soak: an operation picked by weight, performed on the
// product as the console, the game, the player at the panel or the host would,
// and told to the model, which says what the product must do.
#pragma once

#include <string>

#include "tests/soak/SoakModel.h"
#include "tests/soak/SoakRandom.h"
#include "tests/soak/SoakSession.h"

struct PerformedOperation {
    const char* kind;    // the operation's name, for the run's tally
    std::string account; // what exactly was done, for a failure report
};

PerformedOperation performRandomOperation(SoakRandom& random, SoakSession& session, SoakModel& model,
                                          StepExpectation& step);
