#pragma once
// Cursor: the mouse pointer's visibility and lock, as the game last set them.

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
  public:
    static inline bool           visible   = true;
    static inline CursorLockMode lockState = CursorLockMode::None;
};
