// Key types and the rewriting of key texts into their stored form.
//
// Numeric keys are stored as a sign followed by digits padded on the left with '0' to the type's
// width, so that text order equals numeric order within one sign and width; a longer text stays
// whole. The fixed-width types pad the text unchanged (they do not check for digits); the
// decimal type reads the number first. Text keys are stored unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arbor::detail {

// Types with a defined normalisation: 1 to 7, 11 and 12.
bool IsKnownKeyType(int32_t type);
// Types whose keys begin with a sign, which the ordered walks treat apart.
bool IsNumericKeyType(int32_t type);
// Writes the stored form of `text` into `out` (256 bytes). False for a type without a
// normalisation or a stored form longer than 255 bytes (`out` is then unspecified).
bool NormaliseKey(const char* text, int32_t type, char* out);
// The length of `text`, or `limit` + 1 when it is longer, reading no further.
size_t BoundedLength(const char* text, size_t limit);

}  // namespace arbor::detail
