#pragma once
// Dropdown: a list of options of which `value` is the chosen index; captionText shows the chosen
// option's text. Headless, the list never opens: the value is set by code, the console or Select.
// onValueChanged carries the new index and fires only on a change.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class Dropdown final : public Selectable {
    COMPONENT(Dropdown, Selectable)
  public:
    struct OptionData {
        std::string text;
        Sprite      image;
        OptionData() = default;
        OptionData(std::string t) : text(std::move(t)) {}
    };
    class DropdownEvent : public UIEvent<int> {};

    Dropdown();
    Dropdown(const Dropdown& o);

    std::vector<OptionData> options;
    Ref<Text>               captionText;
    Ref<Image>              captionImage;
    DropdownEvent           onValueChanged;

    int  value() const { return value_; }
    void SetValue(int v);  // clamped to the options; notifies on a change
    void SetValueWithoutNotify(int v);

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& items);
    void ClearOptions();  // the value becomes 0
    void RefreshShownValue();

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    void Set(int v, bool notify);

    int                          value_ = 0;
    std::vector<std::string>     optionTexts_;  // scene data: the option texts
    std::vector<Ref<GameObject>> onValueChangedTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
};
