/*
 * Turns the JSON asset into tracks in file order and passes problems to the caller's report. A
 * file that does not parse, a root that is not an object or a missing list gives an empty vector.
 * The overload without a report makes its own and logs it once loading is done.
 */
#include "game/audio/biome_music_track.h"

#include <nlohmann/json.hpp>

#include "game/config/json_reader.h"

namespace twin {
namespace {

std::vector<std::string> ReadIds(JsonReader& track, std::string_view key) {
    std::vector<std::string> ids;
    std::optional<JsonReader> list = track.Member(key, false);
    if (!list) return ids;
    for (JsonReader& item : list->Elements()) {
        // The type test has to come first, since get<std::string>() throws on a JSON value that is
        // not a string.
        if (item.json().is_string() && !item.json().get<std::string>().empty()) {
            ids.push_back(item.json().get<std::string>());
        } else {
            item.Warn("expected an audio entry id; left out");
        }
    }
    return ids;
}

}  // namespace

std::vector<BiomeMusicTrack> BiomeMusicTrack::Load(std::string_view path, AssetReport& report) {
    std::vector<BiomeMusicTrack> tracks;
    std::optional<nlohmann::json> json = JsonReader::ParseFile(path, report);
    if (!json) return tracks;
    JsonReader root(*json, std::string(path), report, AssetSeverity::Warning);
    if (!root.ExpectObject()) return tracks;
    std::optional<JsonReader> list = root.Member("biomeMusicTracks", true);
    if (!list) return tracks;
    for (JsonReader& element : list->Elements()) {
        JsonReader entry = element.Entry("track left out");
        if (!entry.ExpectObject()) continue;
        BiomeMusicTrack track;
        entry.RequiredEnum("biome", track.biome, kBiomeNames);
        track.baseClips = ReadIds(entry, "baseClips");
        track.nightclips = ReadIds(entry, "nightclips");
        track.dayclips = ReadIds(entry, "dayclips");
        entry.CheckUnknownFields();
        // Failure is asked about last, so the id lists and unknown fields are still examined when
        // the biome is bad.
        if (!entry.Failed()) tracks.push_back(std::move(track));
    }
    root.CheckUnknownFields();
    return tracks;
}

std::vector<BiomeMusicTrack> BiomeMusicTrack::Load(std::string_view path) {
    AssetReport report;
    std::vector<BiomeMusicTrack> tracks = Load(path, report);
    report.Log();
    return tracks;
}

}  // namespace twin
