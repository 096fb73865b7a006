// Reads the classes and members of a parsed user-interface description into class tables: one
// table for the "max" value sets, one for the "min" ones.
//
// Conversions of whole numbers, points and sizes never fail (a value of another kind gives 0).
// Looking a key up in a value that is neither an object nor null, indexing one that is neither an
// array nor null, or reading "alpha" or "rotation" from a text, array or object fails the JSON
// library's type check, which throws Json::LogicError. Counts past the bounds below throw
// UIDescriptionLimit. Either way the tables may hold part of the description: callers read into
// tables of their own and keep them only when the reading finished.
#pragma once

#include <stdexcept>

#include <json/value.h>

#include "engine/widgets/ui_class_info.h"

namespace NEngine {

struct UIDescriptionBounds {
  static const int kMaxClasses = 1024;   // per description
  static const int kMaxMembers = 16384;  // per description, all classes together
  static const int kMaxPoints = 4096;    // per value set
};

class UIDescriptionLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A root of fewer than two members is not read. The key "files" is not a class.
void ReadUIDescription(const Json::Value& root, UIClassTable& max, UIClassTable& min);

}  // namespace NEngine
