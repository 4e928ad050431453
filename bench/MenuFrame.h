#pragma once
// What the menu benchmarks start from: the log's standard sink off, the shipped resources,
// in-memory preferences and a reset engine, for a player past the first run (language chosen,
// shop tour, training and tutorial done).

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

inline void ResetPastTheFirstRun() {
    Log::SetStandardSink(false);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    for (const char* key :
         {"firstTimeLanguage", "ShopTutorial", "TrainingDone", "TutorialComplete"})
        PlayerPrefs::SetInt(key, 1);
}
