// The lobby reads its XML files with the engine's bounded parsing.
#pragma once

#include "engine/resources/xml_file.h"

namespace parlor {

using NEngine::FirstAttributeValue;
using NEngine::kMaxXmlDepth;
using NEngine::kMaxXmlFileSize;
using NEngine::LoadXmlFile;
using NEngine::ParseXmlText;
using NEngine::XmlNestingDepth;

}  // namespace parlor
