/*
 * Holds one process-wide record of display facts, which the getters read and the setters
 * overwrite. Size and dpi are checked first, and a refused call leaves the whole record as it was,
 * full-screen flag included; orientation and sleep timeout are stored as given.
 */
#include "engine/render/Screen.h"

#include <cmath>

#include "engine/base/Log.h"

namespace {

struct ScreenState {
    int               width        = 1280;
    int               height       = 720;
    float             dpi          = 320;
    bool              fullScreen   = true;
    ScreenOrientation orientation  = ScreenOrientation::LandscapeLeft;
    int               sleepTimeout = SleepTimeout::SystemSetting;
};

// Built on the first call, so code that runs during another source file's static initialization
// can already use it.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}
ScreenOrientation Screen::orientation() {
    return State().orientation;
}
int Screen::sleepTimeout() {
    return State().sleepTimeout;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen.SetResolution({}, {}): a screen is at least 1 x 1 pixel; ignored",
                     width, height);
        return;
    }
    State().width      = width;
    State().height     = height;
    State().fullScreen = fullScreen;
}

void Screen::SetDpi(float dpi) {
    // The negated comparison also catches NaN, which fails every ordered comparison; isfinite then
    // rejects infinity.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Log::Warning("Screen.SetDpi({}): not a positive number; ignored", dpi);
        return;
    }
    State().dpi = dpi;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

void Screen::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}

void Screen::Reset() {
    State() = ScreenState{};
}
