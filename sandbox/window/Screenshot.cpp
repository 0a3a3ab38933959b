// Off-screen frames to PNG. Drawing into our own framebuffer object, rather than
// the window's, gives the same pixels whether or not the window is shown, mapped
// or covered, and whatever size a window manager would have given it.
#include "sandbox/window/Screenshot.h"

#include <fstream>
#include <vector>

#include <stb/stb_image_write.h>

#include "sandbox/window/OpenGlCore.h"

namespace sandbox {

namespace {

// No alpha: what the window shows is opaque, whatever alpha blending left behind.
constexpr int kChannels = 3;

struct OffscreenTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;

    OffscreenTarget(int width, int height) {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
};

void appendToStream(void* stream, void* data, int size) {
    static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
}

} // namespace

bool writeScreenshot(SandboxWindow& window, const std::filesystem::path& file, std::string& error) {
    int width = 0;
    int height = 0;
    window.framebufferSize(width, height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
    {
        OffscreenTarget target(width, height);
        if (!target.complete()) {
            error = "no off-screen framebuffer of " + std::to_string(width) + "x" + std::to_string(height);
            return false;
        }
        for (int frame = 0; frame < kScreenshotFrames; ++frame) {
            window.frame();
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.u8string();
        return false;
    }
    // OpenGL's rows run bottom to top, a PNG's top to bottom.
    stbi_flip_vertically_on_write(1);
    const int written =
        stbi_write_png_to_func(appendToStream, &out, width, height, kChannels, pixels.data(), width * kChannels);
    out.close();
    if (!written || !out) {
        error = "cannot write " + file.u8string();
        return false;
    }
    return true;
}

} // namespace sandbox
