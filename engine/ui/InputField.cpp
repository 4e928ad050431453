/*
 * Keeps the string of a text field, the label and placeholder that show it, and two events that
 * report it. SetText, SetTextWithoutNotify and TypeText meet in Set, which cuts the string,
 * ignores a value equal to the stored one, refreshes the label and then raises onValueChanged if
 * asked. The content type filters typed characters alone; a string given to SetText skips that
 * test. Scene data goes straight into the private members, so Awake has to build the event calls
 * and draw the first label.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(InputField) {
    // Goes through UIRegistration because the header makes it a friend: text_ and the event lists
    // are private.
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<InputField>& type) {
    type.Field("text", &InputField::text_)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged.targets", &InputField::onValueChangedTargets_)
        .Field("onValueChanged.methods", &InputField::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &InputField::onValueChangedArguments_)
        .Field("onEndEdit.targets", &InputField::onEndEditTargets_)
        .Field("onEndEdit.methods", &InputField::onEndEditMethods_)
        .Field("onEndEdit.arguments", &InputField::onEndEditArguments_)
        .Method("SetText", &InputField::SetText);
}

InputField::InputField() {
    onValueChanged.SetSender(this);
    onEndEdit.SetSender(this);
}

InputField::InputField(const InputField& o)
    : Selectable(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      contentType(o.contentType),
      characterLimit(o.characterLimit),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text_(o.text_),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onEndEditTargets_(o.onEndEditTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_),
      onEndEditMethods_(o.onEndEditMethods_),
      onEndEditArguments_(o.onEndEditArguments_) {
    // Points the copied events at this object instead of the original. focused_ is absent from the
    // list above, so a copy starts unfocused.
    onValueChanged.SetSender(this);
    onEndEdit.SetSender(this);
}

void InputField::Awake() {
    const std::string where = "InputField on '" + name() + "'";
    // With no targets and no methods listed, the event keeps whatever calls it already has.
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_, where));
    if (!onEndEditMethods_.empty() || !onEndEditTargets_.empty())
        onEndEdit.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onEndEditTargets_, onEndEditMethods_, onEndEditArguments_, where));
    UpdateLabel();
}

bool InputField::Accepts(char c, const std::string& sofar) const {
    // The ctype functions are undefined for negative values, which a plain char above 0x7F can be.
    const unsigned char u = static_cast<unsigned char>(c);
    switch (contentType) {
        case ContentType::IntegerNumber:
            return std::isdigit(u) || (c == '-' && sofar.empty());
        case ContentType::DecimalNumber:
            // Typing "-1.5-.2" into an empty decimal field leaves "-1.52": the second minus and
            // the second point are refused.
            return std::isdigit(u) || (c == '-' && sofar.empty()) ||
                   (c == '.' && sofar.find('.') == std::string::npos);
        case ContentType::Pin:
            return std::isdigit(u);
        case ContentType::Alphanumeric:
            // Bytes from 0x80 up are parts of multi-byte UTF-8 characters, so non-ASCII letters
            // pass.
            return std::isalnum(u) || u >= 0x80;
        case ContentType::Name:
            return std::isalpha(u) || c == ' ' || c == '\'' || c == '-' || u >= 0x80;
        case ContentType::EmailAddress:
            return std::isalnum(u) ||
                   std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(c) != std::string_view::npos;
        default:
            return c != '\n' && c != '\r';
    }
}

void InputField::Set(std::string value, bool notify) {
    // The cut comes before the comparison: with a limit of 3 and "abc" stored, setting "abcd"
    // raises no event.
    if (characterLimit > 0 && static_cast<int>(value.size()) > characterLimit)
        value.resize(static_cast<size_t>(characterLimit));
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) {
    Set(value, true);
}
void InputField::SetTextWithoutNotify(const std::string& value) {
    Set(value, false);
}

// Collects the accepted characters in a copy and calls Set once, so a typed string raises
// onValueChanged at most once, and not at all if nothing was accepted.
void InputField::TypeText(const std::string& characters) {
    if (!IsActiveAndInteractable()) return;
    focused_        = true;
    std::string out = text_;
    for (char c : characters) {
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        if (Accepts(c, out)) out += c;
    }
    Set(out, true);
}

// Raises the event even if the field had no focus or its text did not change.
void InputField::EndEdit() {
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndInteractable()) focused_ = true;
}

void InputField::UpdateLabel() {
    // A password is masked in the label alone; text_ and the events carry the real string.
    if (textComponent)
        textComponent->text =
            contentType == ContentType::Password ? std::string(text_.size(), '*') : text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}
