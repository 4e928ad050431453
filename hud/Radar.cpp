/*
 * Collects the bodies tagged "Flesh" once, hangs two blips on each, and then every frame decides
 * which blip of the pair the minimap can see. Awake starts a 2 s timer and schedules the search;
 * Update does nothing until the timer and the game state allow it. The choice is made by swapping
 * layers, so blips are not created or destroyed as bodies move. The two blip lists run in
 * parallel, and Update relies on equal indexes belonging to the same body.
 */
#include "hud/Radar.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"

REGISTER_COMPONENT(Radar) {
    type.Field("trackedobjects", &Radar::trackedobjects)
        .Field("radarobjects", &Radar::radarobjects)
        .Field("borderobjects", &Radar::borderobjects)
        .Field("radarprefab", &Radar::radarprefab)
        .Field("switchDistance", &Radar::switchDistance)
        .Field("helptransform", &Radar::helptransform)
        .Field("startradar", &Radar::startradar)
        .Method("callFunction", &Radar::callFunction)
        .Method("createRadarObjects", &Radar::createRadarObjects)
        .Method("DestroypreviousRadarPrefabs", &Radar::DestroypreviousRadarPrefabs)
        .Method("waitforradar", &Radar::waitforradar);
}

void Radar::Awake() {
    startradar = false;
    StartCoroutine(waitforradar());
    // The string must match the method name registered above. The search runs through the
    // scheduler, not inside Awake.
    Invoke("callFunction", 0);
}

Routine Radar::waitforradar() {
    co_await WaitForSeconds{2};
    startradar = true;
}

void Radar::callFunction() {
    trackedobjects = GameObject::FindGameObjectsWithTag("Flesh");
    createRadarObjects();
}

void Radar::createRadarObjects() {
    // Both lists are emptied together so that a repeated call starts with matching indexes. With
    // no prefab they stay empty and Update has nothing to loop over.
    radarobjects.clear();
    borderobjects.clear();
    if (!radarprefab) {
        Log::Error("Radar on '{}': radarprefab is not set; no blips are made", name());
        return;
    }
    for (const Ref<GameObject>& body : trackedobjects) {
        // A skipped body adds to neither list, so the blip lists stay paired, but their indexes
        // can differ from those of trackedobjects. With bodies A, Bip01_Head1, B, the blips of B
        // sit at index 1 while B is tracked at index 2.
        if (!body || body->name == "Bip01_Head1") continue;
        const Vector3 at = body->transform()->position();
        for (auto [list, blipName] :
             {std::pair{&radarobjects, "radarObject"}, std::pair{&borderobjects, "borderObject"}}) {
            Ref<GameObject> blip = Instantiate(radarprefab, at, Quat::identity());
            blip->name           = blipName;
            // Parenting makes the blip follow its body, which is why Update does not position the
            // near blip.
            blip->transform()->SetParent(body->transform());
            list->push_back(blip);
        }
    }
}

void Radar::DestroypreviousRadarPrefabs() {
    for (const Ref<GameObject>& blip : GameObject::FindGameObjectsWithTag("radarprefab"))
        Destroy(blip);
}

// Blips move only while the minimap is on, the mission is in play and 2 s have passed.
bool Radar::ShouldTrack() const {
    // An unset "minimap" preference reads as 0 and counts as off. The instance is tested before
    // its state is read, so a scene without the manager does not track.
    return startradar && PlayerPrefs::GetInt("minimap", 0) == 1 && GUIManagerInGame::instance &&
           GUIManagerInGame::instance->stateGame == GUIManagerInGame::GamePlayState::GAME;
}

bool Radar::ResolveLayers(int& radar, int& invisible) {
    radar     = LayerMask::NameToLayer("Radar");
    invisible = LayerMask::NameToLayer("Invisible");
    if (radar >= 0 && invisible >= 0) return true;
    // This runs every frame, so the flag limits the error to one line. If both layers are absent,
    // only "Radar" is named.
    if (!warnedLayers_)
        Log::Error("Radar on '{}': the scene names no layer '{}'; the blips keep their layers",
                   name(), radar < 0 ? "Radar" : "Invisible");
    warnedLayers_ = true;
    return false;
}

void Radar::Update() {
    if (!ShouldTrack()) return;
    if (!helptransform) {
        if (!warnedHelp_)
            Log::Error("Radar on '{}': helptransform is not set; the blips stay as they are",
                       name());
        warnedHelp_ = true;
        return;
    }
    int radarLayer = 0, invisibleLayer = 0;
    if (!ResolveLayers(radarLayer, invisibleLayer)) return;
    const Vector3 centre = transform()->position();
    // Both lists are public fields that can be changed separately; the shorter length keeps every
    // index valid in both.
    const size_t  n      = std::min(radarobjects.size(), borderobjects.size());
    for (size_t i = 0; i < n; ++i) {
        const Ref<GameObject>& blip   = radarobjects[i];
        const Ref<GameObject>& border = borderobjects[i];
        if (!blip || !border) continue;
        const Vector3 at = blip->transform()->position();
        // A body at exactly switchDistance still counts as near. With a limit of 50, the centre at
        // the origin and a body 80 along x, the border blip goes to (50, 0, 0), provided
        // helptransform sits at the centre, since LookAt aims from its own position.
        if (Vec3::Distance(at, centre) > switchDistance) {
            helptransform->LookAt(at);
            // The border blip is a child of the body and is carried along with it, so its world
            // position has to be set again every frame.
            border->transform()->SetPosition(centre + switchDistance * helptransform->forward());
            blip->layer   = invisibleLayer;
            border->layer = radarLayer;
        } else {
            blip->layer   = radarLayer;
            border->layer = invisibleLayer;
        }
    }
}
