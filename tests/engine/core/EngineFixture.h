#pragma once
// A clean engine for each test: no objects, a fresh clock, in-memory preferences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        PlayerPrefs::UseMemory();
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetStandardSink(true);
    }
};

// The callbacks seen, as "name:Callback", in order.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
