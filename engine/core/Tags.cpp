/*
 * Answers tag queries from a list cached in one static object. Each query goes through Current,
 * which calls Read again when the resource generation differs from the one stored with the list.
 * Without a tag resource every name passes.
 */
#include "engine/core/Tags.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace {

constexpr const char* kResource = "Tags";

struct TagList {
    // The largest value serves as "not read yet", so the first query finds a different generation
    // and reads the list.
    std::uint64_t                      generation = ~std::uint64_t{0};
    bool                               hasList    = false;
    std::vector<std::string>           ordered;
    std::set<std::string, std::less<>> defined;
    std::set<std::string, std::less<>> warned;  // undefined names already reported
};

void Read(TagList& list) {
    list            = TagList{};
    // Stored before the early returns, so a missing or malformed resource is not read again on
    // each query. The reset above also clears the warned names.
    list.generation = Resources::Generation();
    if (!Resources::Exists(kResource)) return;
    list.hasList = true;
    for (const char* builtIn : {"Untagged", "MainCamera"}) {
        list.ordered.emplace_back(builtIn);
        list.defined.emplace(builtIn);
    }
    const auto            text = Resources::LoadText(kResource);
    // Parsing with exceptions off turns bad or empty text into a discarded value, which fails the
    // is_object test below.
    const auto            doc = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
    const nlohmann::json* tags = nullptr;
    if (doc.is_object() && doc.contains("tags") && doc["tags"].is_array()) tags = &doc["tags"];
    if (!tags) {
        Log::Error(
            "Tags: the resource '{}' must be an object with an array \"tags\"; only the "
            "built-in tags are defined",
            kResource);
        return;
    }
    for (const auto& t : *tags) {
        if (!t.is_string() || t.get<std::string>().empty()) {
            Log::Error("Tags: '{}' lists {} where a tag name belongs; it is skipped", kResource,
                       t.dump());
            continue;
        }
        // The set filters duplicates: ["Player", "Untagged", "Player"] adds one name, giving
        // Untagged, MainCamera, Player.
        if (list.defined.insert(t.get<std::string>()).second)
            list.ordered.push_back(t.get<std::string>());
    }
}

// The list of the current resources, read again once they change.
TagList& Current() {
    static TagList list;
    if (list.generation != Resources::Generation()) Read(list);
    return list;
}

}  // namespace

bool Tags::IsDefined(std::string_view tag) {
    const TagList& list = Current();
    return !list.hasList || list.defined.find(tag) != list.defined.end();
}

std::vector<std::string> Tags::Defined() {
    return Current().ordered;
}

bool Tags::HasList() {
    return Current().hasList;
}

bool Tags::CheckLookup(std::string_view tag) {
    if (IsDefined(tag)) return true;
    TagList& list = Current();
    if (list.warned.insert(std::string(tag)).second)
        Log::Warning("Tag '{}' is not defined in the project's tags: no object carries it", tag);
    return false;
}
