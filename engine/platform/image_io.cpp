/*
 * Checks sizes around stb's PNG writer and image reader, and turns every failure into a false
 * result with a message that starts with the path.
 */
#include "engine/platform/image_io.h"

// The implementations live in the system's libstb.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    error.clear();
    if (width <= 0 || height <= 0) {
        error = path + ": cannot write an image of " + std::to_string(width) + "x" +
                std::to_string(height) + " pixels";
        return false;
    }
    // Widened before multiplying, because 30000x30000x4 is 3.6 billion and would overflow an int.
    size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != expected) {
        error = path + ": pixel buffer holds " + std::to_string(rgba.size()) + " bytes, " +
                std::to_string(width) + "x" + std::to_string(height) + " RGBA needs " +
                std::to_string(expected);
        return false;
    }
    // Cleared so that an errno left by an earlier call is not reported as this write's reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = path + ": cannot write PNG";
        if (errno != 0) error += std::string(" (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
    error.clear();
    int channels = 0;
    int w = 0;
    int h = 0;
    // A header of a few bytes may claim any size, and stb_image would allocate and fill it all.
    if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxImageSide || h > kMaxImageSide)) {
        error = path + ": cannot read image (" + std::to_string(w) + "x" + std::to_string(h) +
                " is larger than " + std::to_string(kMaxImageSide) + " pixels a side)";
        return false;
    }
    // The last argument asks for four channels whatever the file has. An unreadable header also
    // gets here, so the reason comes from this call.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = path + ": cannot read image (" + (reason ? reason : "unknown reason") + ")";
        return false;
    }
    // The outputs are set only after a successful load, so a failure leaves the caller's size and
    // pixels as they were.
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
