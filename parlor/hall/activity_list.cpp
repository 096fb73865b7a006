/*
 * Reads single entries of an already parsed activity document. Each reader walks from the root
 * through RELEASE and the named list to child i, and turns any missing step into an empty text.
 */
#include "parlor/hall/activity_list.h"

#include <cstdlib>

#include <tinyxml.h>

#include "parlor/app/common/xml_file.h"

namespace {

const TiXmlElement* ChildAt(const TiXmlElement* parent, int i) {
  if (!parent || i < 0) return nullptr;
  const TiXmlElement* child = parent->FirstChildElement();
  // Index 2 steps over two siblings; when the list has fewer children, the walk ends on null.
  for (; child && i > 0; --i) child = child->NextSiblingElement();
  return child;
}

const TiXmlElement* Item(const TiXmlElement* root, const char* list, int i) {
  const TiXmlElement* release = root ? root->FirstChildElement("RELEASE") : nullptr;
  return ChildAt(release ? release->FirstChildElement(list) : nullptr, i);
}

const char* FirstAttributeText(const TiXmlElement* element) {
  const char* value = parlor::FirstAttributeValue(element);
  return value ? value : "";
}

}  // namespace

const char* GetActivityMaxInfo(const TiXmlElement* root, int i) {
  return FirstAttributeText(Item(root, "MaxInfo", i));
}

const char* GetActivityMinInfo(const TiXmlElement* root, int i) {
  return FirstAttributeText(Item(root, "MinInfo", i));
}

int GetActivityMatchId(const TiXmlElement* root, int i) {
  const TiXmlElement* item = Item(root, "MaxInfo", i);
  const TiXmlElement* matches = item ? item->FirstChildElement("MatchIdCount") : nullptr;
  // A missing element gives atoi an empty text, which yields 0, as does a text not starting with a
  // number.
  return std::atoi(FirstAttributeText(matches ? matches->FirstChildElement() : nullptr));
}
