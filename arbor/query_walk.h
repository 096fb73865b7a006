// Query runs: the four selection modes over the levels of a tree, the ordered walk with its
// numeric sign handling, and the matching of stored wildcard keys against a text.
//
// A run reads the query record once at its start (texts, modes, orders, limit and callbacks), so
// a callback that changes the record cannot steer the run outside the tree's levels; it writes
// the current level, the result count, the current nodes and the sign back as it goes. Texts are
// handled in fixed buffers on the stack. Matching (mode 2) remembers the barren branches of every
// '%' it meets, which keeps it polynomial in the lengths of the keys and the text for any stored
// keys (plus the work of handing out results: a key reached by several ways is handed out each
// time); the memory for that is on the stack for the first few hundred '%' nodes of a run and is
// taken from the heap only beyond them.
#pragma once

#include <cstdint>

#include "arbor/arbor.h"

namespace arbor::detail {

// Checks the query against its tree (levels, texts of the modes that read them, at most 255
// bytes each) and runs it: 1 when it ran to its end, 0 when it was stopped, HT_QUERY_REFUSED when
// the record is outside the limits (nothing is searched).
int32_t RunQuery(HTreeQuery* query);

// The value of a stored node: its own (one level) or its level entry's (several levels).
HTValue NodeValue(const HTreeInfo* tree, const HTreeNode* node);

}  // namespace arbor::detail
