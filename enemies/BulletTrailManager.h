#pragma once
// The mission scene's pool of tracers. The enemy rifle, the mounted gunner and the sniper borrow a
// tracer for each visible shot and hand it back after a hold time, so nothing is created while
// shooting. A tracer is free while inactive and borrowed from the moment it is handed out until
// its hold time has passed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BulletTrailManager : public Behaviour {
    COMPONENT(BulletTrailManager, Behaviour)
  public:
    static inline Ref<BulletTrailManager> instance;  // set when it wakes

    Ref<GameObject>              bulletTrailPrefab;  // a trail renderer and a rigid body
    int                          poolCount = 20;     // tracers
    std::vector<Ref<GameObject>> bulletTrailsPool;   // made at start

    static Ref<BulletTrailManager> Instance() { return instance; }

    // The first free tracer in pool order, activated; none when every tracer is borrowed.
    Ref<GameObject> GetBulletFromPool();
    // Frees the tracer after sec seconds of game time.
    void    ReturnBulletToPool(const Ref<GameObject>& bullet, float sec);
    Routine FreeBullet(Ref<GameObject> bullet, float sec);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
