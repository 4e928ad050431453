#pragma once
// The localization package's text component: the term of the text on its object, looked up in
// the term database (engine/localization/TermDatabase.h). The table exporter lists them.

#include <string>

#include "engine/core/Component.h"

class LocalizedTerm : public Behaviour {
    COMPONENT(LocalizedTerm, Behaviour)
  public:
    std::string term;
};
