// PNG files to and from tightly packed 8-bit RGBA pixels, top row first. Used for screenshots
// and by tests that check rendered pixels; callers own the pixel buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width * height * 4 bytes. On failure `error` names the file and the reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

// The largest side an image may have: the texture size every GPU we target takes.
inline constexpr int kMaxImageSide = 8192;

// Any image stb_image reads, converted to RGBA; larger than kMaxImageSide a side is refused.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace engine
