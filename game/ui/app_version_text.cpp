/*
 * Puts the build's version macro through a format string and hands the result to a text component.
 */
#include "game/ui/app_version_text.h"

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"

#ifndef TWIN_APP_VERSION
#error "the build passes the project's version as TWIN_APP_VERSION"
#endif

namespace twin {

std::string_view AppVersionText::Version() {
    return TWIN_APP_VERSION;
}

std::string AppVersionText::Compose(std::string_view format, std::string_view version) {
    // For version 1.4, "v{0}" gives "v1.4" and an empty format gives plain "1.4".
    return engine::Localization::Format(format.empty() ? "{0}" : format, {version});
}

void AppVersionText::Start() {
    if (engine::Text* text = GetComponentInChildren<engine::Text>(true)) {
        text->text = Compose(format, Version());
    }
}

}  // namespace twin
