#pragma once
// Text: a label on a canvas. Rich-text mark-up ("<color=red>...</color>", "<b>") is kept as
// written; plainText() strips it for readers that want the words.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

class Text final : public Graphic {
    COMPONENT(Text, Graphic)
  public:
    std::string text;
    std::string font                 = "Arial";
    int         fontSize             = 14;  // points
    FontStyle   fontStyle            = FontStyle::Normal;
    TextAnchor  alignment            = TextAnchor::UpperLeft;
    bool        supportRichText      = true;
    float       lineSpacing          = 1;
    bool        resizeTextForBestFit = false;

    // The text without rich-text tags (when supportRichText).
    std::string plainText() const;
};
