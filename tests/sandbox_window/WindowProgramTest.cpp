// gorvane-sandbox's --screenshot and --window as a user runs them where no display
// is present: the PNG it draws on its own Xvfb, and the fall-back to the console.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "sandbox/window/SandboxWindow.h"
#include "tests/support/ProgramLauncher.h"
#include "tests/support/TempFolder.h"

namespace {

struct ProgramRun {
    int exitCode;
    std::string out;
    std::string errors;
};

// Runs the program without any display in its environment.
ProgramRun runWithoutDisplay(const TempFolder& folder, const std::vector<std::string>& arguments,
                             const std::string& input = "") {
    ProgramLaunch launch;
    launch.program = SANDBOX_PROGRAM_PATH;
    launch.arguments = {"--data", (folder.path() / "data").string()};
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    launch.input = folder.path() / "stdin.txt";
    launch.output = folder.path() / "stdout.txt";
    launch.errors = folder.path() / "stderr.txt";
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    // LeakSanitizer's check at the program's exit stops every thread, and the GL
    // driver's threads still ending then crash its tracer now and then ("Tracer
    // caught signal 11", one run in about 25 under load), which fails the run with
    // no leak found. The plug-in's leaks are the in-process suites' to find.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    launch.set = {std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0"};
    writeFileBytes(launch.input, input);
    const ProgramExit exit = launchProgram(launch);
    EXPECT_TRUE(exit.started) << "the program was never started: " << exit.notStarted;
    return ProgramRun{exit.exitCode, readFileBytes(launch.output), readFileBytes(launch.errors)};
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Image decodePng(const std::string& bytes) {
    Image image;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                              &image.width, &image.height, &channels, 3);
    if (pixels) {
        image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
        stbi_image_free(pixels);
    }
    return image;
}

// The page's greens (the equipped header, its add button) are the only green the
// window shows: Dear ImGui's own dark style has none.
std::size_t greenPixels(const Image& image) {
    std::size_t count = 0;
    for (std::size_t at = 0; at + 2 < image.rgb.size(); at += 3) {
        const int red = image.rgb[at];
        const int green = image.rgb[at + 1];
        const int blue = image.rgb[at + 2];
        if (green > 100 && green > 2 * red && green > 2 * blue) {
            ++count;
        }
    }
    return count;
}

TEST(WindowProgram, ScreenshotShowsTheWindowWithThePage) {
    TempFolder folder;
    const std::filesystem::path shot = folder.path() / "shot.png";
    const ProgramRun run = runWithoutDisplay(folder, {"-c", "gv_bind 0 FirstCode", "-c", "gv_bind 2 ThirdCode", "-c",
                                                      "garage_equip 2", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::string png = readFileBytes(shot);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian32(png, 16), static_cast<std::uint32_t>(sandbox::kWindowWidth));
    EXPECT_EQ(bigEndian32(png, 20), static_cast<std::uint32_t>(sandbox::kWindowHeight));

    const Image image = decodePng(png);
    ASSERT_EQ(image.width, sandbox::kWindowWidth);
    ASSERT_EQ(image.height, sandbox::kWindowHeight);
    bool varied = false;
    for (std::size_t at = 3; at < image.rgb.size() && !varied; ++at) {
        varied = image.rgb[at] != image.rgb[at % 3];
    }
    EXPECT_TRUE(varied) << "every pixel has one colour";
    EXPECT_GT(greenPixels(image), 0u) << "the plug-in's page is not in the picture";
}

TEST(WindowProgram, ScreenshotThatCannotBeWrittenFails) {
    TempFolder folder;
    const ProgramRun run =
        runWithoutDisplay(folder, {"--screenshot", (folder.path() / "missing" / "shot.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("Cannot take a screenshot: cannot write ", 0), 0u) << run.errors;
}

// The steps run after the -c lines, in order: the Remove button exists only once
// the header is open, and removing writes the binding file.
TEST(WindowProgram, ScreenshotTakesItsUiStepsAfterTheLinesInOrder) {
    TempFolder folder;
    const std::filesystem::path shot = folder.path() / "shot.png";
    const ProgramRun run =
        runWithoutDisplay(folder, {"--ui-step", "open Preset 3", "-c", "gv_bind 2 ThirdCode", "--ui-step",
                                   "press Remove", "-c", "gv_bind 4 FifthCode", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readFileBytes(folder.path() / "data" / "preset_bindings.cfg"), "4 FifthCode\r\n");
    EXPECT_EQ(decodePng(readFileBytes(shot)).width, sandbox::kWindowWidth);
}

TEST(WindowProgram, UiStepThatFindsNothingFailsTheScreenshot) {
    TempFolder folder;
    const std::filesystem::path shot = folder.path() / "shot.png";
    const ProgramRun run = runWithoutDisplay(
        folder, {"-c", "gv_bind 2 ThirdCode", "--ui-step", "press Edit", "--screenshot", shot.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Cannot take a screenshot: UI step \"press Edit\" found no \"Edit\" on the settings page\n");
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(WindowProgram, WindowWithoutDisplayFallsBackToTheTerminalConsole) {
    TempFolder folder;
    const ProgramRun run = runWithoutDisplay(folder, {"--window"}, "gv_bind 4 abc\ngv_list\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "No window (no display): using the terminal console instead.\n");
    EXPECT_NE(run.out.find("Slot 4 -> abc\n"), std::string::npos) << run.out;
}

} // namespace
