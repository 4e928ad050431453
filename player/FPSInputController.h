#pragma once
// Touch look: follows the finger that went down on the look area (the selected UI object tagged
// "Panning") and hands its drag to FPSController each frame. A second finger on the area waits
// and takes over when the first one lifts.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "player/TouchScreenVal.h"

class FPSController;

class FPSInputController : public Behaviour {
    COMPONENT(FPSInputController, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FPSInputController();
    FPSInputController(const FPSInputController&);
    ~FPSInputController() override;

    float              originalWidth = 1024, originalHeight = 768;  // reference screen
    Vector3            scale{1, 1, 1};  // screen width / 1024, height / 768, 1
    Ref<FPSController> FPSmotor;        // on this object, found at creation
    TouchScreenVal     touchMove, touchAim, touchShoot, touchZoom;  // only touchMove is used
    bool               panning       = false;                       // a look finger is down
    bool               enablePanning = true;                        // not read
    int                currPanningID = -1;                          // finger of the look drag
    int                secPanningID  = -1;                          // a waiting second finger

    static inline bool firestatus = false;  // not read
    static inline int  firecount  = 0;

    void EnablePanning(bool on) { enablePanning = on; }
    void PanSecIDAssign() {}

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

  private:
    void       Log(const std::string& text) const;
    Vector2    TrackTouches();
    bool       OnLookArea(int fingerId) const;
    static int Slot(int fingerId);
};
