// `AppVersionText`: writes the application's version, from the build, into the first text on
// its object or below it, once before its first frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace twin {

class AppVersionText : public engine::ComponentOf<AppVersionText> {
public:
    std::string format = "{0}";  // {0} is the version; empty means "{0}"

    // The version the build was made with (the project's version).
    static std::string_view Version();
    // `format` with {0} replaced by `version`.
    static std::string Compose(std::string_view format, std::string_view version);

    void Start() override;
};

}  // namespace twin
