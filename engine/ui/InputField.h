#pragma once
// InputField: an editable line of text. Headless, text arrives through SetText, TypeText (as if
// typed: filtered by contentType and cut at characterLimit) and EndEdit. onValueChanged fires on
// every change of the text, onEndEdit when editing ends.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class InputField final : public Selectable {
    COMPONENT(InputField, Selectable)
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    class OnChangeEvent : public UIEvent<std::string> {};
    class SubmitEvent : public UIEvent<std::string> {};

    InputField();
    InputField(const InputField& o);

    Ref<Text>     textComponent;  // shows the text
    Ref<Graphic>  placeholder;    // shown while the text is empty
    ContentType   contentType    = ContentType::Standard;
    int           characterLimit = 0;  // 0: none
    OnChangeEvent onValueChanged;
    SubmitEvent   onEndEdit;

    const std::string& text() const { return text_; }
    void               SetText(const std::string& value);  // cut at characterLimit; notifies
    void               SetTextWithoutNotify(const std::string& value);
    // Appends characters as typed: those the content type refuses are dropped.
    void TypeText(const std::string& characters);
    void EndEdit();  // raises onEndEdit with the text
    bool isFocused() const { return focused_; }

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    bool Accepts(char c, const std::string& sofar) const;
    void Set(std::string value, bool notify);
    void UpdateLabel();

    std::string                  text_;
    bool                         focused_ = false;
    std::vector<Ref<GameObject>> onValueChangedTargets_, onEndEditTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
    std::vector<std::string>     onEndEditMethods_, onEndEditArguments_;
};
