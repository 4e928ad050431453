/*
 * Holds a label's settings and strips its mark-up by scanning for known tags. TagLength is the
 * single test for what counts as a tag, shared by plainText and RichTagLength.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(Text) {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
}

namespace {

// Whether text at i opens a known tag: <b>, <i>, <size=..>, <color=..> or their closings.
size_t TagLength(const std::string& s, size_t i) {
    static const char* const kTags[] = {"b", "i", "size", "color", "material", "quad"};
    if (s[i] != '<') return 0;
    const size_t close = s.find('>', i);
    // A "<" that is never closed is ordinary text.
    if (close == std::string::npos) return 0;
    size_t name = i + 1;
    if (name < close && s[name] == '/') ++name;
    size_t end = name;
    while (end < close && s[end] != '=' && s[end] != ' ') ++end;
    const std::string tag = s.substr(name, end - name);
    // Names must match exactly, case included. "<size=20>" yields the name "size" and a length of
    // 9; an unknown "<x>" yields 0 and stays visible.
    for (const char* known : kTags)
        if (tag == known) return close - i + 1;
    return 0;
}

}  // namespace

std::string Text::plainText() const {
    if (!supportRichText) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Opening and closing tags are dropped one by one, without checking that they pair up.
        if (const size_t n = TagLength(text, i)) {
            i += n;
            continue;
        }
        out += text[i++];
    }
    return out;
}

namespace engine::ui {
// Returns 0 when no tag starts at i, which must not be past the end of s.
size_t RichTagLength(const std::string& s, size_t i) {
    return TagLength(s, i);
}
}  // namespace engine::ui
