#pragma once
// The immediate-mode GUI of developer panels and the older HUD: components draw in OnGUI with
// GUI::Label, Box, Button, DrawTexture and TextField. Nothing is drawn; each frame's calls are
// recorded (GUI::Records) for tests and the console. GUI coordinates are screen pixels with the
// origin at the top-left, mapped through GUI::matrix. A press (a mouse release, a finger lifted,
// or InjectClick) is offered to the buttons of the next OnGUI pass in call order; the first whose
// rectangle holds it returns true, once.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/TextAnchor.h"

template <class R>
class RecordBuilder;

// How a control looks: only what the game sets is kept. A component's style is a scene field.
struct GUIStyle {
    std::string name;
    int         fontSize  = 0;  // 0: the default size
    FontStyle   fontStyle = FontStyle::Normal;
    TextAnchor  alignment = TextAnchor::UpperLeft;
    Color       textColor = Color::white;
    std::string background;  // texture name
    bool        wordWrap = false;

    GUIStyle() = default;
    explicit GUIStyle(std::string n) : name(std::move(n)) {}

    static void DescribeFields(RecordBuilder<GUIStyle>& r);
};

struct GUIContent {
    std::string text;
    std::string image;  // texture name
    std::string tooltip;

    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
};

// One recorded call of a frame's OnGUI pass.
struct GUIRecord {
    enum class Kind { Label, Box, Button, DrawTexture, TextField };
    Kind        kind = Kind::Label;
    Rect        rect;        // as passed, in GUI coordinates before the matrix
    Rect        screenRect;  // after GUI::matrix, in GUI pixels (origin top-left)
    std::string text;
    std::string texture;
    std::string style;  // the style's name
    Color       color   = Color::white;
    bool        pressed = false;  // a button that returned true
};

class GUI {
  public:
    static inline Matrix4x4 matrix{1.0f};  // maps GUI coordinates to screen pixels
    static inline Color     color   = Color::white;
    static inline int       depth   = 0;
    static inline bool      enabled = true;  // false: buttons take no press

    static void Label(const Rect& position, const std::string& text);
    static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& position, const std::string& text);
    static void Box(const Rect& position, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& position, const std::string& text);
    static bool Button(const Rect& position, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void DrawTexture(const Rect& position, const std::string& texture);
    // Shows the text; returns it, or the text typed into it by InjectText.
    static std::string TextField(const Rect& position, const std::string& text);

    // --- Records and injection
    // The calls of the last OnGUI pass, in call order.
    static const std::vector<GUIRecord>& Records();
    // A press at a point in GUI pixels (origin top-left), for the next pass.
    static void InjectClick(Vector2 guiPoint);
    // A press at the centre of a control recorded in the last pass.
    static void InjectClick(const GUIRecord& record);
    // Text for the next TextField whose rectangle holds the point.
    static void InjectText(Vector2 guiPoint, std::string text);
};
