// Runs the test bed's content generator, which writes pictures, sounds and packs (and, when asked,
// the named malformed packs) into a folder, independently of the client's readers.
#pragma once

#include <string>

#include <json/json.h>

namespace qvtest {

// Writes the demo content under out (and the malformed packs under out/malformedSub when it is
// not empty). Returns the parsed listing; a null value when the generator failed.
Json::Value GenerateContent(const std::string& out, const std::string& malformedSub = "");

}  // namespace qvtest
