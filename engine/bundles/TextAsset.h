#pragma once
// A text asset: the bytes of a resource or of a bundle's entry, by name.

#include <string>

#include "engine/core/Ref.h"

class TextAsset final : public Object {
  public:
    const std::string name;
    const std::string text;  // the bytes, not necessarily UTF-8

    static Ref<TextAsset> Create(std::string name, std::string text);

  private:
    TextAsset(std::string assetName, std::string bytes)
        : name(std::move(assetName)), text(std::move(bytes)) {}
};
