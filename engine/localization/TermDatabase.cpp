/*
 * Keeps the languages and terms in one function-local State that the class's static functions
 * reach through S(). Terms are found by a linear scan on exact text. The returned references and
 * pointers lead straight into that state, so a later SetTerm, SetLanguages or Clear can leave them
 * dangling.
 */
#include "engine/localization/TermDatabase.h"

#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"

namespace {

struct State {
    bool                                languagesSet = false;
    std::vector<std::string>            languages;
    std::vector<TermDatabase::TermData> terms;
};

State& S() {
    static State s;
    return s;
}

// Runs during static initialisation; S() builds its state on first use, so the order in which
// files initialise does not matter.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] { TermDatabase::Clear(); });

}  // namespace

const std::vector<std::string>& TermDatabase::Languages() {
    return S().languagesSet ? S().languages : Localization::Languages();
}

void TermDatabase::SetLanguages(std::vector<std::string> languages) {
    S().languages    = std::move(languages);
    S().languagesSet = true;
}

void TermDatabase::SetTerm(std::string term, std::vector<Translation> translations) {
    for (TermData& t : S().terms)
        if (t.term == term) {
            // Replacing in place keeps the term's position in Terms().
            t.languages = std::move(translations);
            return;
        }
    S().terms.push_back({std::move(term), std::move(translations)});
}

const TermDatabase::TermData* TermDatabase::GetTermData(std::string_view term) {
    for (const TermData& t : S().terms)
        if (t.term == term) return &t;
    return nullptr;
}

const std::vector<TermDatabase::TermData>& TermDatabase::Terms() {
    return S().terms;
}

void TermDatabase::Clear() {
    S() = State{};
}
