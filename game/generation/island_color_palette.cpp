/*
 * Turns the palettes asset into validated colour schemes and holds the list in use for the whole
 * program. Loading reports problems as warnings and returns whatever entries passed, possibly
 * none. It does not touch the registered list; the caller hands the result to SetRegistered.
 * Fallback builds a scheme from fixed colours without any file.
 */
#include "game/generation/island_color_palette.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/resources.h"

namespace twin {
namespace {

IslandColorPalette::List& RegisteredList() {
    // Created on the first call, so code running during static initialisation can use it too.
    static IslandColorPalette::List list;
    return list;
}

// Writes `out` only once the text has parsed; on failure the colour keeps its previous value and
// the reader holds the problem.
bool ReadColor(JsonReader& r, const char* key, engine::Color& out) {
    std::string text;
    if (!r.Required(key, text)) return false;
    std::optional<engine::Color> c = engine::Color::FromHex(text);
    if (!c) {
        r.FailAt(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " +
                          nlohmann::json(text).dump());
        return false;
    }
    out = *c;
    return true;
}

}  // namespace

engine::Color IslandColorPalette::TerrainColor() const {
    // Works per channel: the forest fallback's red values 0.45 and 0.30 give 0.375.
    return engine::Color::Lerp(tapa_top, tapa_bottom, 0.5f);
}

IslandColorPalette::List IslandColorPalette::Load(const std::string& file, AssetReport& report) {
    List out;
    if (!engine::Resources::Find(file)) {
        report.Add(AssetSeverity::Warning, file, "$",
                   "file not found; islands use plain fallback colours");
        return out;
    }
    // A broken file is not fatal here: the level works with fallback colours.
    AssetReport parse;
    // Parsed into a separate report, because problems recorded there are copied over below as
    // warnings instead of reaching the caller's report with their own severity.
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, parse);
    if (!doc) {
        for (const AssetProblem& p : parse.Problems()) {
            report.Add(AssetSeverity::Warning, p.file, p.path,
                       p.problem + "; islands use plain fallback colours");
        }
        return out;
    }
    JsonReader root(*doc, file, report, AssetSeverity::Warning);
    std::optional<JsonReader> list;
    if (doc->is_object()) {
        list = root.Member("palettes", true);
        root.CheckUnknownFields();
    } else {
        // A document that is not an object is taken as the list itself.
        list = root;
    }
    if (!list) return out;

    std::set<std::string> names;
    for (JsonReader& element : list->Elements()) {
        JsonReader e = element.Entry("palette left out");
        if (!e.ExpectObject()) continue;
        auto palette = std::make_shared<IslandColorPalette>();
        if (e.Required("name", palette->name)) {
            if (palette->name.empty()) {
                e.FailAt("name", "must not be empty");
            } else if (names.contains(palette->name)) {
                e.FailAt("name",
                         "another palette is called " + nlohmann::json(palette->name).dump());
            }
        }
        // The results are not tested here: the remaining fields are still read after a bad one, so
        // one run reports them together, and the Failed() test below drops the entry.
        ReadColor(e, "tapa_top", palette->tapa_top);
        ReadColor(e, "tapa_bottom", palette->tapa_bottom);
        ReadColor(e, "base_top", palette->base_top);
        ReadColor(e, "base_middle", palette->base_middle);
        ReadColor(e, "base_bottom", palette->base_bottom);
        e.Optional("noiseSize", palette->noiseSize, Limits::Between(0, 1000));
        e.RequiredEnum("bioma", palette->bioma, kBiomeNames);
        e.CheckUnknownFields();
        if (e.Failed()) continue;
        // Recorded only for accepted palettes. If the first "meadow" has a bad colour and is left
        // out, a second, valid "meadow" still loads instead of counting as a duplicate.
        names.insert(palette->name);
        out.push_back(std::move(palette));
    }
    if (out.empty()) {
        list->Warn("no usable palette; islands use plain fallback colours");
    }
    return out;
}

std::shared_ptr<IslandColorPalette> IslandColorPalette::Fallback(Biome biome) {
    auto p = std::make_shared<IslandColorPalette>();
    p->name = std::string("fallback_") + BiomeName(biome);
    p->bioma = biome;
    switch (biome) {
        case Biome::snow:
            p->tapa_top = {0.95f, 0.97f, 1.0f};
            p->tapa_bottom = {0.78f, 0.85f, 0.92f};
            break;
        case Biome::desert:
            p->tapa_top = {0.93f, 0.82f, 0.55f};
            p->tapa_bottom = {0.82f, 0.66f, 0.42f};
            break;
        // Forest shares these greens with any other value, including Biome::none.
        default:
            p->tapa_top = {0.45f, 0.72f, 0.35f};
            p->tapa_bottom = {0.30f, 0.55f, 0.27f};
            break;
    }
    // The rock colours are the same for every biome, and noiseSize keeps its default of 0.2.
    p->base_top = {0.55f, 0.45f, 0.36f};
    p->base_middle = {0.45f, 0.40f, 0.38f};
    p->base_bottom = {0.33f, 0.31f, 0.33f};
    return p;
}

const IslandColorPalette::List& IslandColorPalette::Registered() {
    return RegisteredList();
}

void IslandColorPalette::SetRegistered(List palettes) {
    // Replaces the contents of the one list, so a reference from Registered() sees the new
    // palettes, while iterators into the old contents become invalid. A palette still held by a
    // shared_ptr elsewhere lives on.
    RegisteredList() = std::move(palettes);
}

}  // namespace twin
