// The item descriptions file data\desc.enc: plain XML despite its name, a root element whose
// first child "Count" holds one "Item" element per kind of item.
#pragma once

#include "expand/expand_records.h"

// At most this many items are read; later ones are ignored.
constexpr int kMaxItemDescriptions = 10000;

// Reads the file into the table (records from the shared heap, owned by the table; of two items
// with one ID the first stays). False, with the table unchanged, when the file cannot be read,
// does not parse, is too large or too deeply nested, or lacks the "Count" element.
bool LoadItemDescriptions(const char* path, ItemTable& table);

// A new record from the shared heap, and its release.
tagStoreDesc* NewStoreDesc();
void FreeStoreDesc(tagStoreDesc* desc);
// Frees every record of the table and empties it.
void FreeItemTable(ItemTable& table);
