// `Screen`: the size and pixel density of what the game draws into. The input layer keeps it
// up to date from the app every frame; headless runs and tests set it directly.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static glm::vec2 Size() {
        return glm::vec2(static_cast<float>(s_width), static_cast<float>(s_height));
    }
    // Dots per inch of the drawable; 0 when the platform does not say.
    static float Dpi() { return s_dpi; }
    static void SetSize(int width, int height) {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { s_dpi = dpi > 0.0f ? dpi : 0.0f; }

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
    static inline float s_dpi = 0.0f;
};

}  // namespace engine
