#pragma once
// Shared by the audio tests: a clean engine with a 10 ms frame and a source on its own object.

#include <cmath>
#include <string>

#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/io/Resources.h"
#include "tests/engine/core/EngineFixture.h"

class AudioTest : public ShippedResourcesTest {
  protected:
    static constexpr float kFrame = 0.01f;

    void SetUp() override {
        ShippedResourcesTest::SetUp();
        Engine::SetFrameTime(kFrame);
    }

    Ref<AudioSource> MakeSource(const std::string& name, const Ref<AudioClip>& clip) {
        Ref<AudioSource> s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }

    // Steps frames until the source stops; the game time that took, or -1 past `limit`.
    static float RunUntilSilent(const Ref<AudioSource>& s, float limit = 3) {
        const float start = Time::time(), wallStart = Time::unscaledTime();
        while (s->isPlaying()) {
            if (Time::unscaledTime() - wallStart > limit) return -1;
            Engine::Step();
        }
        return Time::time() - start;
    }
};
