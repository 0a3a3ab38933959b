// One private Xvfb for a whole window suite, the size of the sandbox window; each
// test opens its own window on it. One server, not one per test: GLFW keeps its
// first connection to the end of the program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sandbox/window/HeadlessDisplay.h"
#include "sandbox/window/SandboxWindow.h"

class OnPrivateDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = std::make_unique<sandbox::HeadlessDisplay>();
        std::string error;
        ASSERT_TRUE(display->start(sandbox::kWindowWidth, sandbox::kWindowHeight, error)) << error;
    }
    static void TearDownTestSuite() { display.reset(); }

private:
    inline static std::unique_ptr<sandbox::HeadlessDisplay> display;
};
