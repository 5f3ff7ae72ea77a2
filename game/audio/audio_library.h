// `AudioLibrary`: the data asset listing every audio entry by id, the three mixer groups with
// their volume multipliers and the audio player's template. The asset loaded at start-up is
// owned here for the whole run; the clip caches are static and shared by every library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "game/audio/audio_group.h"
#include "game/audio/g_audio_clip.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
}  // namespace engine

namespace twin {

class AssetReport;

class AudioLibrary {
public:
    static constexpr std::string_view kAssetPath = "audio_library.json";
    using ClipCache = std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>>;

    AudioLibrary();
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    // The player's template (an inactive object with an AudioPlayer), copied once at start-up.
    std::unique_ptr<engine::GameObject> audioPlayerPrefab;
    std::shared_ptr<engine::AudioMixerGroup> sfx_mixer;
    float sfxVolumeMultiplier = 1.0f;
    std::shared_ptr<engine::AudioMixerGroup> music_mixer;
    float musicVolumeMultiplier = 1.0f;
    std::shared_ptr<engine::AudioMixerGroup> voice_mixer;
    float voiceVolumeMultiplier = 1.0f;
    std::vector<GAudioClip> clips;

    // The library enabled last; null when there is none.
    static AudioLibrary* Instance() { return instance; }
    // Registers this library as Instance and loads the clips of its Permanent entries.
    void OnEnable();

    // The group of SFX, Music or Voice from Instance; null for anything else.
    static std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup(AudioGroup group);
    // The multiplier of that group from Instance (1 without one).
    static float VolumeMultiplier(AudioGroup group);

    // Entries by id, built on first use; of two entries with one id the first wins.
    const std::unordered_map<std::string, const GAudioClip*>& Clips_dict();
    const GAudioClip* GetClip(std::string_view id);

    // The clip at a resource path from the cache of that load type, loading it on a miss.
    // A missing file is remembered as missing, so it is looked up once.
    static std::shared_ptr<engine::AudioClip> LoadAndGetClip(const std::string& clip_name,
                                                             AudioLoadType loadingType);
    // Unloads a clip of the trashable cache unless the permanent cache holds it too.
    static void UnloadClipIfThrashable(const std::shared_ptr<engine::AudioClip>& clip);
    // Unloads and forgets the normal and trashable caches; the permanent one stays.
    static void UnloadAllClips();
    // Empties all three caches without logging: for tests that need a fresh start.
    static void ResetCaches();

    static const ClipCache& LoadedClips() { return loadedClips; }
    static const ClipCache& LoadedPermanentClips() { return loadedPermanentClips; }
    static const ClipCache& LoadedTrashableClips() { return loadedTrashableClips; }

    // A library from its JSON; problems are reported per field, with fallbacks.
    static std::unique_ptr<AudioLibrary> FromJson(const nlohmann::json& json, std::string_view file,
                                                  AssetReport& report);
    // Reads the asset, keeps it for the whole run and enables it. Null (logged) when the
    // file is missing or unreadable.
    static AudioLibrary* LoadAsset(std::string_view path = kAssetPath);

private:
    static AudioLibrary* instance;
    static ClipCache loadedClips;
    static ClipCache loadedPermanentClips;
    static ClipCache loadedTrashableClips;

    std::unordered_map<std::string, const GAudioClip*> m_clips_dict;
    bool m_dictBuilt = false;
};

}  // namespace twin
