#pragma once
// The localization package's term database: the languages it holds, in order, and per term a
// translation for each of them with its variant for touch devices. Starts with the game's eleven
// languages and no terms; Engine::Reset goes back to that.

#include <string>
#include <string_view>
#include <vector>

class TermDatabase {
  public:
    struct Translation {
        std::string text;       // the general text
        std::string touchText;  // for touch devices; empty when the term has none
    };
    struct TermData {
        std::string              term;
        std::vector<Translation> languages;  // index = the database's language index
    };

    static const std::vector<std::string>& Languages();
    static void                            SetLanguages(std::vector<std::string> languages);

    // Adds the term or replaces its translations.
    static void            SetTerm(std::string term, std::vector<Translation> translations);
    static const TermData* GetTermData(std::string_view term);  // none for an unknown term
    static const std::vector<TermData>& Terms();                // in the order they were added
    static void                         Clear();                // terms and languages
};
