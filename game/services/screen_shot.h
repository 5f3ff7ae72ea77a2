// `ScreenShot` and `ShareCurrentScreen`: where pictures of the game go, and the share action
// that no share sheet answers. The pictures folder is the user's (XDG_PICTURES_DIR, or the
// user-dirs file) when it exists, else the folder of the saves.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"

namespace twin {

class ScreenShot {
public:
    static std::filesystem::path PicturesFolder();
    // A file name in the pictures folder that no file has yet ("Twin Isles 2027-01-02
    // 18-04-05.png").
    static std::filesystem::path NewPicturePath();
    // Writes the next drawn frame to `file`; false when nothing draws (headless).
    static bool CaptureNextFrame(const std::filesystem::path& file);
};

class ShareCurrentScreen : public engine::ComponentOf<ShareCurrentScreen> {
public:
    // No share sheet is wired in: nothing happens.
    void ShareScreenshot();
};

}  // namespace twin
