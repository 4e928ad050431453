/*
 * Gives a hint image its first or second sprite and placement, depending on the class-wide cutover
 * flag. Awake records the object's own position and size and has the shared core watch its canvas
 * or slider; enabling then registers the hint with that core. The watcher forwards its own
 * enabling and disabling to the core, which holds the trigger rules.
 */
#include "hud/GlobalCanvasImageSwitcher.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "hud/CanvasSwitcherCore.h"

using ImageCore                                = hud::switchers::Core<GlobalCanvasImageSwitcher>;
using GlobalCanvasImageSwitcher_TriggerWatcher = GlobalCanvasImageSwitcher::TriggerWatcher;

REGISTER_COMPONENT(GlobalCanvasImageSwitcher) {
    using G = GlobalCanvasImageSwitcher;
    type.Field("triggerSource", &G::triggerSource)
        .Field("sliderOverride", &G::sliderOverride)
        .Field("requireSliderAtMax", &G::requireSliderAtMax)
        .Field("image1", &G::image1)
        .Field("image2", &G::image2)
        .Field("position1", &G::position1)
        .Field("size1", &G::size1)
        .Field("position2", &G::position2)
        .Field("size2", &G::size2);
}

REGISTER_COMPONENT(GlobalCanvasImageSwitcher_TriggerWatcher) {
    using W = GlobalCanvasImageSwitcher::TriggerWatcher;
    type.Field("watchType", &W::watchType)
        .Field("sliderEnableCount", &W::sliderEnableCount)
        .Field("sliderDisableCount", &W::sliderDisableCount);
}

namespace {
// Runs during static initialisation, so it only queues the hook; HookScenes waits until the
// startup hooks are run.
const bool kHooked = [] {
    SceneManager::AddStartupHook([] { ImageCore::HookScenes(); });
    return true;
}();
}  // namespace

void GlobalCanvasImageSwitcher::ResetStatics() {
    ImageCore::Reset();
}

void GlobalCanvasImageSwitcher::Awake() {
    _img  = GetComponent<Image>();
    _rect = GetComponent<RectTransform>();
    if (_rect) {
        _defaultPos  = hud::switchers::LocalPositionOf(*_rect);
        _defaultSize = _rect->sizeDelta;
    }
    // Without a root canvas this hint watches nothing, but it still registers when enabled and so
    // can follow a switch set off by another.
    if (const Ref<Canvas> root = ImageCore::RootCanvas(*this))
        ImageCore::WatchCanvasOrSlider(*this, root);
}

void GlobalCanvasImageSwitcher::OnEnable() {
    ImageCore::Register(*this);
}

// Unregistering happens here and not on disabling, so a hidden hint stays registered.
void GlobalCanvasImageSwitcher::OnDestroy() {
    ImageCore::Unregister(*this);
}

void GlobalCanvasImageSwitcher::ApplyCurrentLook() {
    const bool second = cutoverToImage2;
    // A look without a sprite keeps the one now shown; the placement below still changes.
    if (_img && (second ? image2 : image1)) _img->sprite = second ? image2 : image1;
    hud::switchers::Place(_rect, second ? position2 : position1, second ? size2 : size1,
                          _defaultPos, _defaultSize);
}

void GlobalCanvasImageSwitcher::TriggerWatcher::OnEnable() {
    ImageCore::WatcherEnabled(*this);
}

void GlobalCanvasImageSwitcher::TriggerWatcher::OnDisable() {
    ImageCore::WatcherDisabled(*this);
}
