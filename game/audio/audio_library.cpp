/*
 * Builds the audio library from JSON, answers lookups by entry id and caches loaded clips by path.
 * LoadAsset parses the file, lets FromJson fill a library, stores it and then enables it, which
 * makes it the instance that the static mixer and volume getters read. The caches are static, so
 * they outlive any one library. A clip's load type chooses its cache, and the cache decides when
 * the clip may be unloaded.
 */
#include "game/audio/audio_library.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "game/audio/audio_player.h"
#include "game/config/json_reader.h"

namespace twin {

AudioLibrary* AudioLibrary::instance = nullptr;
AudioLibrary::ClipCache AudioLibrary::loadedClips;
AudioLibrary::ClipCache AudioLibrary::loadedPermanentClips;
AudioLibrary::ClipCache AudioLibrary::loadedTrashableClips;

namespace {

AudioLibrary::ClipCache& CacheFor(AudioLoadType type, AudioLibrary::ClipCache& normal,
                                  AudioLibrary::ClipCache& permanent,
                                  AudioLibrary::ClipCache& trashable) {
    switch (type) {
        case AudioLoadType::Trashable:
            return trashable;
        case AudioLoadType::Permanent:
            return permanent;
        // Normal and Streamed share one cache, so a path requested both ways keeps the form it was
        // first loaded in.
        default:
            return normal;
    }
}

// Compares clip objects, not paths, so it also finds a clip that is cached under another key.
bool HeldBy(const AudioLibrary::ClipCache& cache, const engine::AudioClip* clip) {
    return std::any_of(cache.begin(), cache.end(),
                       [clip](const auto& entry) { return entry.second.get() == clip; });
}

std::unique_ptr<AudioLibrary>& Asset() {
    static std::unique_ptr<AudioLibrary> asset;
    return asset;
}

// Skipped items leave no gap: a list of "a", 5, "b" yields "a" and "b". A missing key yields an
// empty list without a warning.
std::vector<std::string> ReadStrings(JsonReader& entry, std::string_view key) {
    std::vector<std::string> out;
    std::optional<JsonReader> list = entry.Member(key, false);
    if (!list) return out;
    for (JsonReader& item : list->Elements()) {
        if (item.json().is_string()) {
            out.push_back(item.json().get<std::string>());
        } else {
            item.Warn("expected a string; left out");
        }
    }
    return out;
}

std::shared_ptr<engine::AudioMixerGroup> ReadMixer(JsonReader& reader, std::string_view key,
                                                   std::string fallback) {
    // The fallback stands in when the asset does not name a mixer, so the lookup always has a name
    // to search for.
    std::string name = std::move(fallback);
    reader.Optional(key, name);
    return engine::AudioMixer::Find(name).masterGroup();
}

}  // namespace

AudioLibrary::AudioLibrary() = default;

AudioLibrary::~AudioLibrary() {
    // A library that has already been replaced must not unregister its successor when it is
    // destroyed.
    if (instance == this) instance = nullptr;
}

void AudioLibrary::OnEnable() {
    instance = this;
    // Only Permanent entries load here; the cost is paid at start-up rather than at first play.
    for (const GAudioClip& entry : clips) {
        if (entry.loadingType == AudioLoadType::Permanent) entry.LoadAllClips();
    }
}

std::shared_ptr<engine::AudioMixerGroup> AudioLibrary::GetAudioMixerGroup(AudioGroup group) {
    if (!instance) return nullptr;
    switch (group) {
        case AudioGroup::SFX:
            return instance->sfx_mixer;
        case AudioGroup::Music:
            return instance->music_mixer;
        case AudioGroup::Voice:
            return instance->voice_mixer;
    }
    return nullptr;
}

float AudioLibrary::VolumeMultiplier(AudioGroup group) {
    // Without a library the multiplier is neutral, so volumes pass through unchanged.
    if (!instance) return 1.0f;
    switch (group) {
        case AudioGroup::SFX:
            return instance->sfxVolumeMultiplier;
        case AudioGroup::Music:
            return instance->musicVolumeMultiplier;
        case AudioGroup::Voice:
            return instance->voiceVolumeMultiplier;
    }
    return 1.0f;
}

const std::unordered_map<std::string, const GAudioClip*>& AudioLibrary::Clips_dict() {
    if (!m_dictBuilt) {
        // Built once and never refreshed, and the map points into the clips vector. The vector
        // must therefore be complete before the first lookup: a later push_back could move the
        // entries and leave the pointers dangling, and the new entry would not be found.
        m_dictBuilt = true;
        for (const GAudioClip& entry : clips) {
            if (entry.id.empty()) continue;
            // try_emplace leaves an existing key alone, which is what lets the first of two equal
            // ids win.
            m_clips_dict.try_emplace(entry.id, &entry);
        }
    }
    return m_clips_dict;
}

const GAudioClip* AudioLibrary::GetClip(std::string_view id) {
    const auto& dict = Clips_dict();
    auto it = dict.find(std::string(id));
    return it == dict.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> AudioLibrary::LoadAndGetClip(const std::string& clip_name,
                                                                AudioLoadType loadingType) {
    ClipCache& cache =
        CacheFor(loadingType, loadedClips, loadedPermanentClips, loadedTrashableClips);
    // The test is for the key, not for a clip, so a stored null counts as a hit and a missing file
    // is not searched for again.
    if (auto it = cache.find(clip_name); it != cache.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip = loadingType == AudioLoadType::Streamed
                                                  ? engine::AudioClip::LoadStreamed(clip_name)
                                                  : engine::AudioClip::Load(clip_name);
    cache.emplace(clip_name, clip);
    return clip;
}

void AudioLibrary::UnloadClipIfThrashable(const std::shared_ptr<engine::AudioClip>& clip) {
    // A clip that a Permanent entry also uses must keep its data, so nothing is changed, not even
    // its trashable cache entry.
    if (!clip || HeldBy(loadedPermanentClips, clip.get())) return;
    size_t removed = std::erase_if(loadedTrashableClips,
                                   [&clip](const auto& entry) { return entry.second == clip; });
    // Data is released only if the trashable cache really held the clip; passing a normal or
    // streamed clip has no effect.
    if (removed > 0) clip->UnloadAudioData();
}

void AudioLibrary::UnloadAllClips() {
    auto unload = [](ClipCache& cache, std::string_view prefix) {
        for (auto& [path, clip] : cache) {
            // Clips shared with the permanent cache keep their data, though their entry in this
            // cache is still dropped by the clear below. Null entries are remembered misses, so
            // clearing also lets those files be looked up again.
            if (!clip || HeldBy(loadedPermanentClips, clip.get())) continue;
            clip->UnloadAudioData();
            engine::Log::Debug(std::string(prefix) + clip->name() + "</color></color>");
        }
        cache.clear();
    };
    unload(loadedClips, "<color=red>Unloading Clip 2: <color=green>");
    unload(loadedTrashableClips, "<color=red>Unloading Clip 3: <color=green>");
}

void AudioLibrary::ResetCaches() {
    // Only drops the references: no audio data is unloaded explicitly, and a clip still held
    // elsewhere lives on.
    loadedClips.clear();
    loadedPermanentClips.clear();
    loadedTrashableClips.clear();
}

std::unique_ptr<AudioLibrary> AudioLibrary::FromJson(const nlohmann::json& json,
                                                     std::string_view file, AssetReport& report) {
    auto library = std::make_unique<AudioLibrary>();
    JsonReader root(json, std::string(file), report, AssetSeverity::Warning);
    // A root that is not an object yields a library with defaults, no entries and no player
    // template; callers get a non-null pointer either way.
    if (!root.ExpectObject()) return library;

    float fadeTime = 0.5f;
    if (std::optional<JsonReader> player = root.Member("audioPlayerPrefab", false)) {
        if (player->ExpectObject()) {
            player->Optional("fadeTime", fadeTime, Limits{0, 60, true, false});
            player->CheckUnknownFields();
        }
    }
    // Created whether or not the asset describes a player, so a missing section just means a fade
    // time of 0.5.
    library->audioPlayerPrefab = engine::GameObject::CreateTemplate("AudioPlayer");
    library->audioPlayerPrefab->AddComponent<AudioPlayer>()->fadeTime = fadeTime;

    library->sfx_mixer = ReadMixer(root, "sfx_mixer", "SFX");
    root.Optional("sfxVolumeMultiplier", library->sfxVolumeMultiplier, Limits::AtLeast(0));
    library->music_mixer = ReadMixer(root, "music_mixer", "Music");
    root.Optional("musicVolumeMultiplier", library->musicVolumeMultiplier, Limits::AtLeast(0));
    library->voice_mixer = ReadMixer(root, "voice_mixer", "Voice");
    root.Optional("voiceVolumeMultiplier", library->voiceVolumeMultiplier, Limits::AtLeast(0));

    if (std::optional<JsonReader> list = root.Member("clips", false)) {
        for (JsonReader& element : list->Elements()) {
            if (element.json().is_null()) continue;  // an empty slot
            JsonReader entry = element.Entry("entry left out");
            if (!entry.ExpectObject()) continue;
            GAudioClip clip;
            entry.Required("id", clip.id);
            entry.Optional("volume", clip.volume, Limits::Between(0, 1));
            clip.Array_ClipIds(ReadStrings(entry, "clipIds"));
            entry.Optional("multiple_clips", clip.multiple_clips);
            entry.OptionalEnum("channel", clip.channel, kAudioGroupNames);
            // Four octaves either way is as far as a playable pitch goes.
            const Limits pitch{0, 16, true, false};
            // Sixteen is two to the fourth power, hence the four octaves upward.
            entry.Optional("pitch_min", clip.pitch_min, pitch);
            // The maximum starts at the minimum just read, so an entry giving only pitch_min 1.2
            // gets the fixed range 1.2 to 1.2.
            clip.pitch_max = clip.pitch_min;
            entry.Optional("pitch_max", clip.pitch_max, pitch);
            // An inverted range collapses to its minimum: 1.2 with 0.9 becomes 1.2 to 1.2, so
            // pitch_min never exceeds pitch_max.
            if (clip.pitch_max < clip.pitch_min) {
                entry.WarnAt("pitch_max", "below pitch_min (" + FloatText(clip.pitch_min) +
                                              "); keeping " + FloatText(clip.pitch_min));
                clip.pitch_max = clip.pitch_min;
            }
            entry.Optional("randomize_pitch", clip.randomize_pitch);
            entry.OptionalEnum("loadingType", clip.loadingType, kAudioLoadTypeNames);
            entry.CheckUnknownFields();
            // Checked after all fields are read, so one load reports every problem of an entry
            // before it is left out.
            if (entry.Failed()) continue;
            // An entry without files is kept with a warning, so its id can still be looked up.
            if (clip.Array_ClipIds().empty()) entry.WarnAt("clipIds", "no clip files");
            library->clips.push_back(std::move(clip));
        }
    }
    root.CheckUnknownFields();
    return library;
}

AudioLibrary* AudioLibrary::LoadAsset(std::string_view path) {
    AssetReport report;
    std::optional<nlohmann::json> json = JsonReader::ParseFile(path, report);
    // Returns before the stored asset is touched, so a failed load leaves an earlier library in
    // place and registered.
    if (!json) {
        report.Log();
        return nullptr;
    }
    std::unique_ptr<AudioLibrary> library = FromJson(*json, path, report);
    report.Log();
    // Storing destroys any earlier library, which unregisters itself if it was the instance.
    // Enabling has to follow, so that the new one ends up registered.
    Asset() = std::move(library);
    Asset()->OnEnable();
    return Asset().get();
}

}  // namespace twin
