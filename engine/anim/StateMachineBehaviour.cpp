/*
 * Maps behaviour names to factories in one shared table; a type must be added before a document
 * naming it is parsed, since the controller reader looks it up then.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine::detail {

namespace {
std::map<std::string, StateBehaviourFactory, std::less<>>& Factories() {
    static std::map<std::string, StateBehaviourFactory, std::less<>> factories;
    return factories;
}
}  // namespace

// A repeated name replaces the earlier factory.
void StateBehaviourRegistry::Add(std::string name, StateBehaviourFactory factory) {
    Factories()[std::move(name)] = factory;
}

// Null if unregistered.
StateBehaviourFactory StateBehaviourRegistry::Find(std::string_view name) {
    auto& f  = Factories();
    auto  it = f.find(name);
    return it == f.end() ? nullptr : it->second;
}

std::vector<std::string> StateBehaviourRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace engine::detail
