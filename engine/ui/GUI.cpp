/*
 * Turns immediate-mode calls into records kept by UIService and answers buttons and text fields
 * from queued input. A frame has a fixed order: BeginGUIFrame collects the clicks, the OnGUI calls
 * add records and consume input, and EndGUIFrame trims the records and discards input that no
 * control took. Clicks and injected texts are held in GUI pixels, so they pass through the inverse
 * of GUI::matrix before they are compared with a control's rectangle.
 */
#include "engine/ui/GUI.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIService.h"

namespace {

// The box around a rectangle mapped through the GUI matrix.
Rect Mapped(const Rect& r) {
    // All four corners are needed because the matrix may rotate: a 10 by 20 rectangle at the
    // origin, turned by 90 degrees, can span x -20..0 and y 0..10.
    const Vector4 corners[4] = {{r.xMin(), r.yMin(), 0, 1},
                                {r.xMax(), r.yMin(), 0, 1},
                                {r.xMin(), r.yMax(), 0, 1},
                                {r.xMax(), r.yMax(), 0, 1}};
    float         x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = GUI::matrix * corners[i];
        // The first corner seeds the bounds. Starting from 0 would stretch the box to the origin:
        // 50..80 would become 0..80.
        x0              = i == 0 ? p.x : std::min(x0, p.x);
        x1              = i == 0 ? p.x : std::max(x1, p.x);
        y0              = i == 0 ? p.y : std::min(y0, p.y);
        y1              = i == 0 ? p.y : std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Whether a point in GUI pixels falls inside a rectangle given before the matrix.
bool Inside(const Rect& r, Vector2 point) {
    // Undoing the matrix on the point tests a rotated control exactly, where its screenRect would
    // be too large. The matrix must be invertible.
    const Vector4 local = glm::inverse(GUI::matrix) * Vector4(point, 0, 1);
    // The far edges are excluded, so of two buttons at 0..50 and 50..100 a click at x 50 hits only
    // the second.
    return local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() && local.y < r.yMax();
}

GUIRecord& Record(GUIRecord::Kind kind, const Rect& r, const std::string& text,
                  const std::string& texture, const std::string& style) {
    // The slot may hold an earlier frame's record, so each field is written again. The returned
    // reference is good only until the next record, which may move the vector's contents.
    GUIRecord& rec = UIService::Get().NextRecord();
    rec.kind       = kind;
    rec.rect       = r;
    rec.screenRect = Mapped(r);
    rec.text.assign(text);
    rec.texture.assign(texture);
    rec.style.assign(style);
    rec.color   = GUI::color;
    rec.pressed = false;
    return rec;
}

bool TakeClick(const Rect& r) {
    // A disabled button leaves the click in the list, for an enabled one drawn later at the same
    // place.
    if (!GUI::enabled) return false;
    std::vector<Vector2>& clicks = UIService::Get().activeClicks;
    for (auto it = clicks.begin(); it != clicks.end(); ++it) {
        if (!Inside(r, *it)) continue;
        // One call takes one click and returns at once, as the erase invalidates the iterator.
        // Further clicks stay for later controls.
        clicks.erase(it);
        return true;
    }
    return false;
}

const std::string kNone;

}  // namespace

void GUIStyle::DescribeFields(RecordBuilder<GUIStyle>& r) {
    r.Field("name", &GUIStyle::name)
        .Field("fontSize", &GUIStyle::fontSize)
        .Field("fontStyle", &GUIStyle::fontStyle)
        .Field("alignment", &GUIStyle::alignment)
        .Field("textColor", &GUIStyle::textColor)
        .Field("background", &GUIStyle::background)
        .Field("wordWrap", &GUIStyle::wordWrap);
}

GUIRecord& UIService::NextRecord() {
    // Slots are reused and the list grows only when all are taken: after a frame of 5 records, the
    // sixth call of the next frame appends one.
    if (usedRecords == records.size()) records.emplace_back();
    return records[usedRecords++];
}

void UIService::BeginGUIFrame() {
    usedRecords = 0;
    // Clicks injected during the pass land in pendingClicks and so wait for the next pass.
    activeClicks.swap(pendingClicks);
    pendingClicks.clear();
    // The mouse released and fingers lifted this frame press too, in GUI pixels.
    const float height = engine::ui::ScreenSize().y;
    // Input measures y from the bottom, the GUI from the top: on a screen 720 high, y 700 becomes
    // 20.
    if (Input::GetMouseButtonUp(0)) {
        const Vector3 m = Input::mousePosition();
        activeClicks.emplace_back(m.x, height - m.y);
    }
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Ended)
            activeClicks.emplace_back(t.position.x, height - t.position.y);
}

void UIService::EndGUIFrame() {
    // Removes slots left from a longer frame, so Records shows this pass alone.
    records.resize(usedRecords);
    activeClicks.clear();
    // Texts have no second list: one injected during a pass is lost unless a later field of that
    // same pass takes it.
    pendingTexts.clear();
}

void GUI::Label(const Rect& position, const std::string& text) {
    Record(GUIRecord::Kind::Label, position, text, kNone, kNone);
}
void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    Record(GUIRecord::Kind::Label, position, text, kNone, style.name);
}
void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    Record(GUIRecord::Kind::Label, position, content.text, content.image, style.name);
}
void GUI::Box(const Rect& position, const std::string& text) {
    Record(GUIRecord::Kind::Box, position, text, kNone, kNone);
}
void GUI::Box(const Rect& position, const std::string& text, const GUIStyle& style) {
    Record(GUIRecord::Kind::Box, position, text, style.background, style.name);
}

bool GUI::Button(const Rect& position, const std::string& text) {
    GUIRecord& rec     = Record(GUIRecord::Kind::Button, position, text, kNone, kNone);
    // The record exists whether or not the button was pressed. TakeClick adds no records, so the
    // reference still holds.
    return rec.pressed = TakeClick(position);
}
bool GUI::Button(const Rect& position, const std::string& text, const GUIStyle& style) {
    GUIRecord& rec = Record(GUIRecord::Kind::Button, position, text, style.background, style.name);
    return rec.pressed = TakeClick(position);
}
bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GUIRecord& rec =
        Record(GUIRecord::Kind::Button, position, content.text, content.image, style.name);
    return rec.pressed = TakeClick(position);
}

void GUI::DrawTexture(const Rect& position, const std::string& texture) {
    Record(GUIRecord::Kind::DrawTexture, position, kNone, texture, kNone);
}

std::string GUI::TextField(const Rect& position, const std::string& text) {
    // The first text whose point lies inside replaces the caller's and is used up. The caller must
    // keep the returned string, since the next pass shows whatever is passed in then.
    std::string shown = text;
    auto&       texts = UIService::Get().pendingTexts;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!Inside(position, it->point)) continue;
        shown = std::move(it->text);
        texts.erase(it);
        break;
    }
    Record(GUIRecord::Kind::TextField, position, shown, kNone, kNone);
    return shown;
}

const std::vector<GUIRecord>& GUI::Records() {
    return UIService::Get().records;
}

void GUI::InjectClick(Vector2 guiPoint) {
    UIService::Get().pendingClicks.push_back(guiPoint);
}

void GUI::InjectClick(const GUIRecord& record) {
    // Uses the rectangle after the matrix, because clicks are in GUI pixels.
    InjectClick(record.screenRect.center());
}

void GUI::InjectText(Vector2 guiPoint, std::string text) {
    UIService::Get().pendingTexts.push_back({guiPoint, std::move(text)});
}
