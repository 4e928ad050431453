/*
 * Runs an endless coroutine that alternates darkness and flashes at random intervals. OnEnable
 * starts it, and each round shows the flash object, waits, plays a thunder clip and hides the
 * object again. The sound setting is read for each thunder, so a change takes effect at the next
 * flash, while the flash itself does not depend on it.
 */
#include "mission/Lightning.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "mission/LevelObjects_Shared.h"

namespace {
constexpr float kThunderMin = 0.25f, kThunderMax = 2;  // s from the flash to its thunder
}  // namespace

void Lightning::OnEnable() {
    StartCoroutine(Flash());
}

Routine Lightning::Flash() {
    // The first wait is drawn like the later ones, so enabling the object does not flash at once.
    co_await WaitForSeconds{Random::Range(offMin, offMax)};
    for (;;) {
        if (lightning) lightning->SetActive(true);
        // The flash stays visible through this wait as well as the next. With the default times it
        // shows for 0.25 + 0.05 = 0.3 s at least and 2 + 0.1 = 2.1 s at most.
        co_await WaitForSeconds{Random::Range(kThunderMin, kThunderMax)};
        PlayThunder();
        co_await WaitForSeconds{Random::Range(onMin, onMax)};
        if (lightning) lightning->SetActive(false);
        co_await WaitForSeconds{Random::Range(offMin, offMax)};
    }
}

// The thunder obeys the sound setting, as every sound of the game does.
void Lightning::PlayThunder() {
    if (Thunder.empty() || !levelobjects::SoundOn()) return;
    // The upper bound has to be exclusive, as the result is used as an index: three clips give 0,
    // 1 or 2. The test for an empty list above keeps the range from being empty.
    const int pick   = Random::Range(0, static_cast<int>(Thunder.size()));
    auto      source = GetComponent<AudioSource>();
    auto      clip   = AudioClip::Load(Thunder[static_cast<size_t>(pick)]);
    if (source && clip) source->PlayOneShot(clip);
}

REGISTER_COMPONENT(Lightning) {
    using L = Lightning;
    type.Field("offMin", &L::offMin)
        .Field("offMax", &L::offMax)
        .Field("onMin", &L::onMin)
        .Field("onMax", &L::onMax)
        .Field("lightning", &L::lightning)
        .Field("Thunder", &L::Thunder)
        .Method("Flash", &L::Flash);
}
