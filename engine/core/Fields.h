#pragma once
// Engine internals: type-erased operations on registered fields, for copies, the scene loader and
// the console.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine::detail {

// Originals to their copies, for the references of a copied tree: filled while copying, then
// sealed once and searched while the references are pointed at the copies. A small tree's few
// entries are searched in order; a larger one's are sorted when sealed.
class ObjectMap {
  public:
    void    Add(const Object* original, Object* copy) { entries_.push_back({original, copy}); }
    void    Seal();                              // before the first Find
    Object* Find(const Object* original) const;  // null when it was not copied
    void    Clear() { entries_.clear(); }

  private:
    static constexpr size_t kInOrder = 16;  // entries searched in order, unsorted

    std::vector<std::pair<const Object*, Object*>> entries_;
};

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
