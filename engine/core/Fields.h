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
// A value the field's type cannot hold is refused as by the Store calls below.
bool FieldFromString(const FieldInfo& f, void* field, std::string_view text, std::string& error);

// The range checks of every write from outside (the console's text, a scene document's numbers).
// A value the field's type cannot hold is refused: the field keeps its value and `error` tells
// why, starting with "is" ("is beyond an int (...); the field keeps 5"). `kind` is the field's
// kind, or its element kind for an element of a list.
// Int and Enum: whole numbers within the field's storage.
bool StoreWhole(const FieldInfo& f, FieldKind kind, void* field, long long v, std::string& error);
// Float (one number), Vector2/3/4, Quaternion (Euler angles x,y,z, or x,y,z,w), Color (r,g,b or
// r,g,b,a) and Rect (x,y,width,height): finite numbers within the float range.
bool        StoreReals(const FieldInfo& f, FieldKind kind, void* field, const double* v, size_t n,
                       std::string& error);
const char* FieldKindName(FieldKind k);

}  // namespace engine::detail
