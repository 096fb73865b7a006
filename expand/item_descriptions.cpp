/*
 * Loads item descriptions from an XML file into a map keyed by ID. Each record is
 * placement-constructed in the shared heap, so FreeStoreDesc runs the destructor before returning
 * the block. ReadItem fills one record from the item's child elements.
 */
#include "expand/item_descriptions.h"

#include <cstdlib>
#include <new>

#include <tinyxml.h>

#include "engine/base/memory_manager.h"
#include "engine/base/string_utility.h"
#include "engine/resources/xml_file.h"

namespace {

const char* ChildText(const TiXmlElement* item, const char* name) {
  const TiXmlElement* child = item->FirstChildElement(name);
  const char* text = child ? child->GetText() : nullptr;
  // A missing child, or one with no text, yields an empty string, never null.
  return text ? text : "";
}

int ChildInt(const TiXmlElement* item, const char* name) {
  return NEngine::NStringUtility::ToInt(ChildText(item, name));
}

void ReadItem(const TiXmlElement* item, tagStoreDesc& desc) {
  int id = 0;
  item->Attribute("ID", &id);
  desc.ID = id;
  desc.Name = ChildText(item, "Name");
  desc.Describe = ChildText(item, "Describe");
  desc.Useinfo = ChildText(item, "Useinfo");
  desc.Type = static_cast<uint8_t>(ChildInt(item, "Type"));
  desc.ImageIndex = static_cast<int16_t>(ChildInt(item, "ImageIndex"));
  desc.ColorType = static_cast<uint8_t>(ChildInt(item, "ColorType"));
  desc.IsShoping = ChildInt(item, "IsShoping") != 0 ? 1 : 0;
  desc.IsPileing = ChildInt(item, "IsPileing") != 0 ? 1 : 0;
  // MaxPileCount is 64-bit, so it is parsed with strtoll; text that is not a number gives 0.
  desc.MaxPileCount = std::strtoll(ChildText(item, "MaxPileCount"), nullptr, 10);
  desc.AvailTime = ChildInt(item, "AvailTime");
  desc.LevelLimited = ChildInt(item, "LevelLimited");
  desc.Price = ChildInt(item, "Price");
}

}  // namespace

tagStoreDesc* NewStoreDesc() {
  void* block = CSimpleMemoryManager::Malloc(sizeof(tagStoreDesc));
  // A failed allocation returns null instead of constructing into it.
  return block ? new (block) tagStoreDesc : nullptr;
}

void FreeStoreDesc(tagStoreDesc* desc) {
  if (!desc) return;
  desc->~tagStoreDesc();
  CSimpleMemoryManager::Free(desc);
}

void FreeItemTable(ItemTable& table) {
  for (auto& entry : table) FreeStoreDesc(entry.second);
  table.clear();
}

bool LoadItemDescriptions(const char* path, ItemTable& table) {
  TiXmlDocument document;
  if (!path || !NEngine::LoadXmlFile(path, document)) return false;
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* count = root ? root->FirstChildElement("Count") : nullptr;
  if (!count) return false;
  // The "num" attribute is not trusted: the real children are walked, and only so many.
  int read = 0;
  for (const TiXmlElement* item = count->FirstChildElement("Item"); item && read < kMaxItemDescriptions;
       item = item->NextSiblingElement("Item"), ++read) {
    int id = 0;
    // An item without an ID attribute is keyed as 0.
    item->Attribute("ID", &id);
    // A skipped duplicate still counts toward the limit, because read is incremented in the loop
    // step.
    if (table.count(id)) continue;
    tagStoreDesc* desc = NewStoreDesc();
    // Running out of heap stops reading but still returns true, keeping the records already added.
    if (!desc) return true;
    ReadItem(item, *desc);
    table[id] = desc;
  }
  return true;
}
