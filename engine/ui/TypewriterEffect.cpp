/*
 * Reveals a string in the object's Text by elapsed game time, so the pace does not depend on the
 * frame rate. Begin stores the text and resets the counters, Update turns the time into a
 * character count, and Show cuts the string there. Typing ends through Complete, which runs the
 * completion step, or through Stop, which drops it; disabling the component stops it too.
 */
#include "engine/ui/TypewriterEffect.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(TypewriterEffect) {
    type.Method("Stop", &TypewriterEffect::Stop).Method("Skip", &TypewriterEffect::Skip);
}

namespace {

// Bytes of the UTF-8 character starting with this byte.
size_t CharacterBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte such as 0x80 counts as one, so Show still moves forward.
    return 1;
}

}  // namespace

void TypewriterEffect::Begin(const std::string& text, float charactersPerSecond,
                             std::function<void()> onComplete) {
    if (!GetComponent<Text>()) {
        Log::Error("TypewriterEffect on '{}': there is no Text on the object to type into", name());
        return;
    }
    full_       = text;
    onComplete_ = std::move(onComplete);
    speed_      = charactersPerSecond;
    elapsed_    = 0;
    shown_      = 0;
    shownBytes_ = 0;
    typing_     = true;
    // With a speed of 0 or less all the text shows now, but typing_ stays true: completion comes
    // from a later Update, not from inside Begin.
    Show(speed_ > 0 ? 0 : full_.size());
}

void TypewriterEffect::BeginWithDelay(const std::string& text, float secondsPerCharacter,
                                      std::function<void()> onComplete) {
    Begin(text, secondsPerCharacter > 0 ? 1.0f / secondsPerCharacter : 0, std::move(onComplete));
}

void TypewriterEffect::Stop() {
    typing_     = false;
    onComplete_ = nullptr;
}

void TypewriterEffect::Skip() {
    if (!typing_) return;
    Show(full_.size());
    Complete();
}

void TypewriterEffect::OnDisable() {
    Stop();
}

void TypewriterEffect::Update() {
    if (!typing_) return;
    elapsed_ += Time::deltaTime();
    // At 10 characters per second, 0.25 s gives floor(2.5) = 2 characters.
    const double due = speed_ > 0 ? std::floor(static_cast<double>(elapsed_) * speed_) : 1e18;
    Show(static_cast<size_t>(std::min<double>(due, static_cast<double>(full_.size()))));
    if (shownBytes_ >= full_.size()) Complete();
}

// Shows `count` characters; a rich-text tag counts as none and appears whole.
void TypewriterEffect::Show(size_t count) {
    size_t bytes = 0;
    int    chars = 0;
    while (bytes < full_.size()) {
        // Tags are taken before the count is tested, so a closing tag right after the last due
        // character appears with it.
        if (const size_t tag = engine::ui::RichTagLength(full_, bytes)) {
            bytes += tag;
            continue;
        }
        if (static_cast<size_t>(chars) >= count) break;
        bytes += CharacterBytes(static_cast<unsigned char>(full_[bytes]));
        ++chars;
    }
    bytes       = std::min(bytes, full_.size());
    shown_      = chars;
    shownBytes_ = bytes;
    if (Ref<Text> text = GetComponent<Text>()) text->text = full_.substr(0, bytes);
}

void TypewriterEffect::Complete() {
    // State is cleared and the step moved out before the call, so the step may itself Begin a new
    // typing without losing it.
    typing_                    = false;
    std::function<void()> done = std::move(onComplete_);
    onComplete_                = nullptr;
    if (done) engine::detail::Guarded(*this, "the typewriter's completion", [&] { done(); });
}
