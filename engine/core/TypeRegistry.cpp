/*
 * Keeps a name-to-descriptor map that Add fills and that Find and All read. Lookups inside a type
 * walk from it up the base chain, so a derived entry hides a base entry of the same name.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace {
// Built on first use, so registrars running during static initialisation can call Add in any
// order.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // Skips building the key string for types that name no methods.
        if (t->methods.empty()) continue;
        auto it = t->methods.find(std::string(method));
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto  it    = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : Types()) out.push_back(t);
    return out;
}

void TypeRegistry::Add(TypeInfo& type) {
    type.registered    = true;
    // A later type with the same name replaces the earlier one.
    Types()[type.name] = &type;
}
