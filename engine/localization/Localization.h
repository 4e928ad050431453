#pragma once
// The localization service: the current language by name (one of the game's eleven, "English"
// until set), an event for the texts that follow it, and the display form of right-to-left text.
// Engine::Reset goes back to "English" and drops the event's handlers.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

class Localization {
  public:
    static const std::vector<std::string>& Languages();  // in the order of the table's columns
    static const std::string&              CurrentLanguage();
    // Sets the language; a name outside Languages() is refused with a warning. Raises
    // languageChanged when the language changes.
    static void                       SetCurrentLanguage(std::string_view language);
    static Event<const std::string&>& languageChanged();

    static bool IsRightToLeft(std::string_view language);  // "Arabic" and "Persian"

    // Arabic and Persian text made ready for a renderer that draws left to right: letters take the
    // presentation form of their place in the word (with the lam-alef ligatures) and each line is
    // put in visual order. Rich-text tags ("<color=red>") stay whole and still open before the text
    // they colour: the pieces between tags are shaped one by one and ordered right to left. A line
    // without right-to-left letters comes back unchanged.
    static std::string ShapeRightToLeft(std::string_view text);

    // Lower case by the language-neutral rules of Unicode (simple mappings): 'I' always becomes
    // 'i', whatever the current locale.
    static std::string ToLowerInvariant(std::string_view text);
    // Upper case by the same rules: 'i' always becomes 'I'; the final sigma becomes a capital
    // sigma and the dotless i an 'I'.
    static std::string ToUpperInvariant(std::string_view text);
};
