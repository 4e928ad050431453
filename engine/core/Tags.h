#pragma once
// Tags: the names objects can carry. The project defines them in the resource "Tags"
// ({"tags": ["Player", ...]}); "Untagged" and "MainCamera" are always defined. A tag the project
// does not define is found by nothing and cannot be given: lookups with it find no object (one
// warning per name) and setting it is refused. A resource folder without a "Tags" document
// defines no list, and then every tag counts as defined.
// The list is read on first use and again after the resource root or cache changes.

#include <string>
#include <string_view>
#include <vector>

class Tags {
  public:
    static bool IsDefined(std::string_view tag);
    // The defined tags, the built-in ones first; empty when the resources define no list.
    static std::vector<std::string> Defined();
    // False when the resources define no list (every tag is accepted).
    static bool HasList();

    // For lookups: true when the tag is defined; otherwise logs once per name that nothing
    // carries it and returns false.
    static bool CheckLookup(std::string_view tag);
};
