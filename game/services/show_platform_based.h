// `ShowPlatformBased`: keeps its object only on the platforms it names. Every build runs as
// exactly one `ShowPlatforms` value, fixed when it is compiled.
#pragma once

#include "engine/core/component.h"

namespace twin {

class ShowPlatformBased : public engine::ComponentOf<ShowPlatformBased> {
public:
    enum ShowPlatforms : int {
        none = 0,
        PC = 1,
        Android = 2,
        IOS = 4,
        Editor = 8,
        ItchIO = 16,
        WebGL = 32,
        ProAndroid = 64,
        ProIos = 128,
    };

    ShowPlatforms platforms = none;

    // The platform this build runs as (the Android edition runs as ProAndroid).
    static ShowPlatforms RunningPlatform();
    static bool IsInThisPlatform(ShowPlatforms platforms);
    // Tests pretend to be another build; none goes back to the real one.
    static void OverridePlatform(ShowPlatforms platform);

    void OnEnable() override;
};

constexpr ShowPlatformBased::ShowPlatforms operator|(ShowPlatformBased::ShowPlatforms a,
                                                     ShowPlatformBased::ShowPlatforms b) {
    return static_cast<ShowPlatformBased::ShowPlatforms>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace twin
