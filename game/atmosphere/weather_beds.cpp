/*
 * Plays two looping sounds whose volumes chase the weather. Enabling only sets a flag; the next
 * Update starts the loops muted, then each frame eases them toward their entry's own volume scaled
 * by humidity or windiness. Disabling stops the loops and zeroes the levels, so a later enable
 * swells up from silence.
 */
#include "game/atmosphere/weather_beds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "game/atmosphere/weather_manager.h"
#include "game/audio/audio_player.h"

namespace twin {

namespace {

void StartBed(const std::string& id, engine::Ref<engine::AudioSource>& source,
              const engine::AudioClip*& clip, float& full) {
    if (id.empty()) return;
    engine::AudioSource* s = AudioPlayer::PlayAudioLoop(id);
    if (!s) return;
    source = s;
    clip = s->clip().get();
    // Read before muting, because this volume is the ceiling that Follow scales by the weather.
    full = s->volume();
    s->SetVolume(0.0f);
}

}  // namespace

float WeatherBeds::BedVolume(float volume, float weather) {
    return volume * engine::Clamp01(weather);
}

void WeatherBeds::StartBeds() {
    StartBed(rain_audio, m_rain.source, m_rain.clip, m_rain.full);
    StartBed(wind_audio, m_wind.source, m_wind.clip, m_wind.full);
}

void WeatherBeds::Follow(Bed& bed, float weather, float dt) const {
    if (bed.source && bed.source->clip().get() != bed.clip) bed.source.Reset();
    if (!bed.source) return;
    // With ease 1.5 and a 0.02 s frame, the level closes 3% of the remaining gap.
    bed.level = engine::Lerp(bed.level, BedVolume(bed.full, weather), ease * dt);
    bed.source->SetVolume(bed.level);
}

void WeatherBeds::Update() {
    if (m_pending) {
        m_pending = false;
        StartBeds();
    }
    const WeatherManager* weather = WeatherManager::Instance();
    const float dt = world().time().unscaledDeltaTime;
    Follow(m_rain, weather ? weather->humidty : 0.0f, dt);
    Follow(m_wind, weather ? weather->windiness : 0.0f, dt);
}

void WeatherBeds::OnDisable() {
    for (Bed* bed : {&m_rain, &m_wind}) {
        if (bed->source) AudioPlayer::StopAudioLoop(bed->source.Get());
        bed->source.Reset();
        bed->level = 0;
    }
}

}  // namespace twin
