#pragma once
// Engine internals: type-erased operations on registered fields, for copies, the scene loader and
// the console.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"

namespace engine::detail {

using ObjectMap = std::unordered_map<const Object*, Object*>;

void CopyFieldValue(const FieldInfo& f, void* dst, void* src);
// Points references into a copied tree at the copies.
void RemapFieldRefs(const FieldInfo& f, void* field, const ObjectMap& map);
// Every reference slot of a field: itself, the elements of a list, the references in records.
void        ForEachRef(const FieldInfo& f, void* field,
                       const std::function<void(const FieldInfo& slot, void* ref)>& visit);
std::string FieldToString(const FieldInfo& f, void* field);
// Parses the console's text form: numbers, true/false, "x,y,z", text; references by object name.
bool FieldFromString(const FieldInfo& f, void* field, std::string_view text, std::string& error);
const char* FieldKindName(FieldKind k);

}  // namespace engine::detail
