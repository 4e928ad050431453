/*
 * Switches hint texts between two wordings and placements by a class-wide flag. Awake records the
 * original text and placement, then sets up one trigger: the shared core handles the canvas and
 * slider kinds, while the child-text kind puts a watcher on the root canvas that compares another
 * text in Update. Enabling registers the hint with the core, and ApplyCurrentLook writes whichever
 * look the flag selects.
 */
#include "hud/GlobalCanvasTextSwitcher.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "hud/CanvasSwitcherCore.h"

using TextCore                                = hud::switchers::Core<GlobalCanvasTextSwitcher>;
using GlobalCanvasTextSwitcher_TriggerWatcher = GlobalCanvasTextSwitcher::TriggerWatcher;

REGISTER_COMPONENT(GlobalCanvasTextSwitcher) {
    using G = GlobalCanvasTextSwitcher;
    type.Field("triggerSource", &G::triggerSource)
        .Field("sliderOverride", &G::sliderOverride)
        .Field("requireSliderAtMax", &G::requireSliderAtMax)
        .Field("matchText", &G::matchText)
        .Field("text1", &G::text1)
        .Field("text2", &G::text2)
        .Field("position1", &G::position1)
        .Field("size1", &G::size1)
        .Field("position2", &G::position2)
        .Field("size2", &G::size2);
}

REGISTER_COMPONENT(GlobalCanvasTextSwitcher_TriggerWatcher) {
    using W = GlobalCanvasTextSwitcher::TriggerWatcher;
    type.Field("watchType", &W::watchType)
        .Field("sliderEnableCount", &W::sliderEnableCount)
        .Field("sliderDisableCount", &W::sliderDisableCount)
        .Field("watchedText", &W::watchedText)
        .Field("cutoverAlreadyTriggered", &W::cutoverAlreadyTriggered);
}

namespace {
// Only queues the scene hook during static initialisation; the work itself waits for startup.
const bool kHooked = [] {
    SceneManager::AddStartupHook([] { TextCore::HookScenes(); });
    return true;
}();
}  // namespace

void GlobalCanvasTextSwitcher::ResetStatics() {
    TextCore::Reset();
}

void GlobalCanvasTextSwitcher::Awake() {
    _txt  = GetComponent<Text>();
    _rect = GetComponent<RectTransform>();
    // Kept because an empty text1 means that the first look shows the text set in the scene.
    if (_txt) _defaultOriginalText = _txt->text;
    if (_rect) {
        _defaultPos  = hud::switchers::LocalPositionOf(*_rect);
        _defaultSize = _rect->sizeDelta;
    }
    const Ref<Canvas> root = TextCore::RootCanvas(*this);
    if (!root) return;
    if (triggerSource != TriggerSource::ChildTextMatch) {
        TextCore::WatchCanvasOrSlider(*this, root);
        return;
    }
    Ref<Text> watched;
    for (const Ref<Text>& t : root->GetComponentsInChildren<Text>(true)) {
        // The owner is compared as well as the component, so another Text on this same object is
        // not taken. The first remaining one wins, which makes the order of texts under the canvas
        // matter.
        if (t != _txt && &t->Owner() != &Owner()) {
            watched = t;
            break;
        }
    }
    if (!watched) {
        Log::Warning(
            "<color=yellow>[GlobalCanvasTextSwitcher]</color> ChildTextMatch: No suitable "
            "child Text found under Canvas '{}'.",
            root->name());
        // This hint then has no trigger of its own, but it can still switch with the others once
        // enabled.
        return;
    }
    TextCore::WatchObject(root->Owner(), TriggerWatcher::WatchType::ChildText)->watchedText =
        watched;
    Log::Info("<color=#00C8FF>[ChildTextMatch]</color> Watching child Text '{}' for match \"{}\".",
              watched->name(), matchText);
}

void GlobalCanvasTextSwitcher::OnEnable() {
    TextCore::Register(*this);
}

void GlobalCanvasTextSwitcher::OnDestroy() {
    TextCore::Unregister(*this);
}

void GlobalCanvasTextSwitcher::ApplyCurrentLook() {
    const bool         second = cutoverToText2;
    // With text1 empty and "Find it" in the scene, the first look reads "Find it". An empty text2
    // has no such fallback: it is not written, so the second look keeps the words on display and
    // changes only the placement.
    const std::string& text   = second ? text2 : (text1.empty() ? _defaultOriginalText : text1);
    if (_txt && !text.empty()) _txt->text = text;
    hud::switchers::Place(_rect, second ? position2 : position1, second ? size2 : size1,
                          _defaultPos, _defaultSize);
}

void GlobalCanvasTextSwitcher::TriggerWatcher::OnEnable() {
    TextCore::WatcherEnabled(*this);
}

void GlobalCanvasTextSwitcher::TriggerWatcher::OnDisable() {
    TextCore::WatcherDisabled(*this);
}

// The child-text trigger: the watched text reads the first switcher's word, exactly.
void GlobalCanvasTextSwitcher::TriggerWatcher::Update() {
    if (watchType != WatchType::ChildText || !watchedText || cutoverAlreadyTriggered) return;
    // The word is read anew on each check and comes from the first registered hint, so its
    // matchText counts even if another hint set up this watcher.
    const std::string match = instances.empty() ? std::string() : instances.front()->matchText;
    if (watchedText->text != match) return;
    // Set before the flag is tested, so this watcher stops comparing even when a different trigger
    // has already switched the class.
    cutoverAlreadyTriggered = true;
    if (!cutoverToText2)
        TextCore::Cutover("<color=magenta>[Cutover Triggered by ChildText Match \"" + match +
                          "\" → All Text2]</color>");
}
