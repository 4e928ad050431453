#pragma once
// CanvasGroup: alpha, interactivity and pointer blocking for its object and everything below it.
// Groups multiply down the hierarchy until one with ignoreParentGroups. A disabled group counts
// as absent.

#include "engine/core/Component.h"

class CanvasGroup final : public Behaviour {
    COMPONENT(CanvasGroup, Behaviour)
  public:
    float alpha() const { return alpha_; }
    void  SetAlpha(float value);  // clamped to 0..1

    bool interactable       = true;  // selectables below take input
    bool blocksRaycasts     = true;  // graphics below can be hit
    bool ignoreParentGroups = false;

  private:
    friend struct UIRegistration;
    float alpha_ = 1;
};
