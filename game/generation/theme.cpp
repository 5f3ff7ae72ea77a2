/*
 * Loads a themed land from JSON and answers questions about its list of collectible objects. Load
 * resolves each listed id to a catalog template and skips entries that are not strings, are
 * unknown or are repeated, so the list it returns keeps the file's order without duplicates. The
 * queries test each reference before using it and pass over empty ones.
 */
#include "game/generation/theme.h"

#include <nlohmann/json.hpp>

#include "game/generation/themed_object.h"
#include "game/generation/world_object_manager.h"

namespace twin {
namespace {

std::function<std::string(const std::string&)>& Translator() {
    static std::function<std::string(const std::string&)> translate;
    return translate;
}

}  // namespace

void Theme::SetTranslator(std::function<std::string(const std::string&)> translate) {
    Translator() = std::move(translate);
}

std::string Theme::ReadableThemeName() const {
    std::string key = "theme_" + id;
    // Calling an empty std::function throws, so it is tested first. An id of "kings" looks up
    // "theme_kings".
    return Translator() ? Translator()(key) : key;
}

// Asks each object afresh on every call, so the count follows later unlocks.
int Theme::GetCompletedCount() const {
    int count = 0;
    for (const engine::Ref<ThemedObject>& o : ObjectsList) {
        if (o && o->IsUnlocked()) ++count;
    }
    return count;
}

bool Theme::Lists(std::string_view themedObjectId) const {
    for (const engine::Ref<ThemedObject>& o : ObjectsList) {
        if (o && o->id == themedObjectId) return true;
    }
    return false;
}

std::shared_ptr<Theme> Theme::Load(const std::string& file, const WorldObjectManager& catalog,
                                   AssetReport& report) {
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;

    auto theme = std::make_shared<Theme>();
    if (r.Required("id", theme->id) && theme->id.empty()) r.FailAt("id", "must not be empty");
    r.Optional("icon", theme->icon);
    r.Optional("model_map", theme->model_map);
    r.Optional("map_flag_icon", theme->map_flag_icon);
    if (std::optional<JsonReader> list = r.Member("ObjectsList", true)) {
        for (JsonReader& e : list->Elements()) {
            JsonReader entry = e.Entry("entry left out");
            std::string objectId;
            // The type is tested before get<std::string>(), which throws on a number or an object.
            if (!e.json().is_string()) {
                entry.Fail("expected a themed object id, found " +
                           std::string(e.json().type_name()));
                continue;
            }
            objectId = e.json().get<std::string>();
            ThemedObject* object = catalog.FindThemedObject(objectId);
            if (!object) {
                entry.Fail("unknown themed object " + nlohmann::json(objectId).dump() +
                           " (no catalog template has that id)");
                continue;
            }
            // Compares with the entries accepted so far, so the first mention keeps its place and
            // the later one is dropped.
            if (theme->Lists(objectId)) {
                entry.Fail("themed object " + nlohmann::json(objectId).dump() + " is listed twice");
                continue;
            }
            theme->ObjectsList.emplace_back(object);
        }
    }
    r.CheckUnknownFields();
    // Skipped entries were reported through their own readers; this verdict covers the file's own
    // fields, such as an empty id.
    if (r.Failed()) return nullptr;
    return theme;
}

}  // namespace twin
