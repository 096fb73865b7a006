// Feeds the games list reader any text as Games.xml, then asks it about every name the text
// lists (and the activity readers about the first items): nothing may read out of bounds, and
// a list that fails to load must leave the previous one in place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "parlor/hall/activity_list.h"
#include "gadgets/games_xml.h"

namespace {

const char kGoodList[] =
    "<g><Server><PATH>http://b/</PATH></Server><RELEASE><Info count=\"1\">"
    "<M name=\"a.dll\"><MD5>0</MD5></M></Info></RELEASE></g>";

std::string g_modulePath;

// A small module file for the digest checks, written once and removed at exit.
const char* ModulePath() {
  std::string& path = g_modulePath;
  if (path.empty()) {
    char name[] = "/tmp/games_xml_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
      FILE* file = fdopen(fd, "wb");
      std::fputs("module bytes", file);
      std::fclose(file);
      path = name;
      std::atexit([] { std::remove(g_modulePath.c_str()); });
    }
  }
  return path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CGamesXml games;
  if (!games.LoadText(kGoodList)) std::abort();
  const bool loaded = games.LoadText(text);
  if (!loaded && std::strcmp(games.GetDownloadBase(), "http://b/") != 0) std::abort();
  if (std::strlen(games.GetDownloadBase()) >= CGamesXml::kTextSize) std::abort();
  const TiXmlElement* root = games.GetRoot();
  const TiXmlElement* release = root ? root->FirstChildElement("RELEASE") : nullptr;
  const TiXmlElement* info = release ? release->FirstChildElement("Info") : nullptr;
  int asked = 0;
  for (const TiXmlElement* entry = info ? info->FirstChildElement() : nullptr; entry && asked < 16;
       entry = entry->NextSiblingElement(), ++asked) {
    const TiXmlAttribute* name = entry->FirstAttribute();
    if (name) games.IsModuleCurrent(name->Value(), ModulePath());
  }
  games.IsModuleCurrent("a.dll", ModulePath());
  volatile size_t read = 0;
  for (int i = -1; i < 4; ++i) {
    read = read + std::strlen(GetActivityMaxInfo(root, i)) + std::strlen(GetActivityMinInfo(root, i));
    read = read + static_cast<size_t>(GetActivityMatchId(root, i));
  }
  return 0;
}
