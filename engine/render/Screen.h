#pragma once
// Screen: the display the game lays itself out on. Headless, so its size and facts are whatever
// the program or a test sets; Engine::Reset restores the defaults (1280 x 720 landscape, 320 dpi).

enum class ScreenOrientation {
    Portrait           = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft      = 3,
    LandscapeRight     = 4,
    AutoRotation       = 5
};

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep    = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
  public:
    static int               width();   // pixels
    static int               height();  // pixels
    static float             dpi();
    static bool              fullScreen();
    static ScreenOrientation orientation();
    static int               sleepTimeout();  // s, or a SleepTimeout value

    // A size below one pixel is refused with a warning.
    static void SetResolution(int width, int height, bool fullScreen = true);
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetSleepTimeout(int timeout);

    static void Reset();  // the defaults
};
