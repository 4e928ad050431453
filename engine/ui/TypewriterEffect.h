#pragma once
// TypewriterEffect: types a Text's string letter by letter over game time, then calls its
// completion step. Rich-text tags appear whole, never half typed. Stop leaves the text as typed so
// far and drops the completion step; Skip shows it all and completes.

#include <functional>
#include <string>

#include "engine/core/Component.h"

class Text;

class TypewriterEffect final : public Behaviour {
    COMPONENT(TypewriterEffect, Behaviour)
  public:
    // Starts typing `text` into the Text on this object at `charactersPerSecond` (a speed of 0
    // or less shows it at once). A typing in progress is replaced.
    void Begin(const std::string& text, float charactersPerSecond,
               std::function<void()> onComplete = {});
    // The same with a time per character, in seconds.
    void BeginWithDelay(const std::string& text, float secondsPerCharacter,
                        std::function<void()> onComplete = {});
    void Stop();
    void Skip();

    bool               isTyping() const { return typing_; }
    const std::string& fullText() const { return full_; }
    int                shownCharacters() const { return shown_; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void Show(size_t count);
    void Complete();

    std::string           full_;
    std::function<void()> onComplete_;
    float                 speed_      = 0;  // characters per second
    float                 elapsed_    = 0;  // s of game time since Begin
    size_t                shownBytes_ = 0;
    int                   shown_      = 0;
    bool                  typing_     = false;
};
