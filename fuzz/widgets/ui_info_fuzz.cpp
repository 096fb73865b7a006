// A user-interface description from arbitrary bytes: the input's first line names a class (an
// input without a line break asks for the empty name) and the rest is the description. An input
// whose first byte is zero instead drives a generator of descriptions that are JSON whatever the
// bytes, with the reader's own keys and values of every kind, so that runs from an empty corpus
// reach the reader too (the JSON library is not instrumented and gives no guidance).
//
// Either way the description is parsed twice into one description, which must keep the class
// view taken after the first parse valid through the second, and each member of the named class
// dresses every kind of element in both screen modes. No render system runs: pictures and fonts
// are never found, so the elements take the refusal paths after their records' fields are checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/elements/element.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/ui_info_v2.h"
#include "fuzz/support/quiet_boxes.h"

namespace {

// Longest class name taken from the input; a longer first line is part of the description.
const size_t kMaxNameLength = 256;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const char* const kKeys[] = {"type", "alpha", "max",   "min",     "src",    "pos",      "size",  "rotation",
                             "row",  "col",   "count", "content", "color",  "fontSize", "font",  "mid",
                             "begin", "rowPos", "colPos", "x",    "y",      "member",   "files", "w"};
const char* const kTypes[] = {"CImage", "CIndexImage", "CButton", "CNineCutImage", "NUI::CText", "CDxElement", ""};
const char* const kNumbers[] = {"0", "1", "-1", "2", "3", "255", "256", "257", "-257", "100000", "2147483647",
                                "-2147483648", "4294967295", "1e300", "-0.5", "12.75", "9223372036854775807"};

// A value of any kind, nested at most depth levels more.
void Value(Input& in, std::string& out, int depth) {
  const uint8_t pick = in.Byte();
  switch (depth > 0 ? pick % 8 : pick % 4) {
    case 0: out += kNumbers[in.Byte() % (sizeof kNumbers / sizeof kNumbers[0])]; break;
    case 1: out += "\"" + std::string(kTypes[in.Byte() % (sizeof kTypes / sizeof kTypes[0])]) + "\""; break;
    case 2: out += (pick & 0x10) ? "null" : (pick & 0x20) ? "true" : "\"\\u00e4\\u0000x.png\""; break;
    case 3: out += "\"pic" + std::to_string(in.Byte() % 4) + "\""; break;
    case 4:
    case 5: {
      out += '[';
      const int count = in.Byte() % 6;
      for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        Value(in, out, depth - 1);
      }
      out += ']';
      break;
    }
    default: {
      out += '{';
      const int count = in.Byte() % 6;
      for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += "\"" + std::string(kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])]) + "\":";
        Value(in, out, depth - 1);
      }
      out += '}';
      break;
    }
  }
}

// A description of up to four classes "C0".."C3" whose members have a type and value sets made
// mostly of the reader's keys; the class asked for is one of them.
std::string Describe(Input& in, std::string& name) {
  name = "C" + std::to_string(in.Byte() % 4);
  std::string out = "{\"files\":[]";
  const int classes = 1 + in.Byte() % 4;
  for (int c = 0; c < classes; ++c) {
    out += ",\"C" + std::to_string(in.Byte() % 4) + "\":{\"member\":{";
    const int members = in.Byte() % 6;
    for (int m = 0; m < members; ++m) {
      if (m) out += ',';
      out += "\"m" + std::to_string(in.Byte() % 8) + "\":{\"type\":\"" +
             kTypes[in.Byte() % (sizeof kTypes / sizeof kTypes[0])] + '"';
      const int keys = in.Byte() % 4;
      for (int k = 0; k < keys; ++k) {
        out += ",\"" + std::string(kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])]) + "\":";
        Value(in, out, 3);
      }
      out += '}';
    }
    out += "}}";
  }
  return out + '}';
}

void DressAll(const NEngine::CUIInfoV2& info, const NEngine::SInfoV2Base& record) {
  NEngine::CDxElement element;
  NEngine::CDxImage image;
  NEngine::CDxText text;
  NEngine::CButton button;
  NEngine::CNumberImage number;
  NEngine::CIndexImage strip;
  NEngine::CNineCutImage nine;
  // A plain element takes any record.
  if (!info.InitElementBase(element, record)) std::abort();
  info.InitElementBase(image, record);
  info.InitElementBase(text, record);
  info.InitElementBase(button, record);
  info.InitElementBase(number, record);
  info.InitElementBase(strip, record);
  info.InitElementBase(nine, record);
}

void WalkClass(const NEngine::CUIInfoV2& info, const NEngine::CUIClassInfo& view) {
  if (!view.IsValid()) {
    if (view.GetMemberCount() != 0) std::abort();
    return;
  }
  for (const auto& [name, record] : *view.GetMembers()) {
    if (!record) std::abort();
    // A name holding a zero byte cannot be asked for by its C string.
    if (std::strlen(name.c_str()) == name.length() && view.GetMember(name.c_str()) != record) std::abort();
    DressAll(info, *record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::AnswerMessageBoxesAtOnce();
  if (size > static_cast<size_t>(NEngine::CUIInfoV2::kMaxTextLength)) return 0;
  std::string name;
  std::string generated;
  if (size > 0 && data[0] == 0) {
    Input in(data + 1, size - 1);
    generated = Describe(in, name);
    data = reinterpret_cast<const uint8_t*>(generated.data());
    size = generated.size();
  }
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* line = std::memchr(bytes, '\n', size < kMaxNameLength ? size : kMaxNameLength);
  const char* text = bytes;
  if (generated.empty() && line != nullptr) {
    const size_t length = static_cast<size_t>(static_cast<const char*>(line) - bytes);
    // The name is a C string: it ends at its first zero byte.
    name.assign(bytes, length);
    name.resize(std::strlen(name.c_str()));
    text = bytes + length + 1;
  }
  const int length = static_cast<int>(size - static_cast<size_t>(text - bytes));

  NEngine::CUIInfoV2 info;
  if (!info.ParseSrcJson(text, length)) {
    // A refused description adds nothing.
    if (info.GetClassInfoA(name.c_str()).IsValid()) std::abort();
    return 0;
  }
  const NEngine::CUIClassInfo first = info.GetClassInfoA(name.c_str());
  const size_t members = first.GetMemberCount();
  // The same description again replaces every record it added and adds no name.
  if (!info.ParseSrcJson(text, length)) std::abort();
  if (first.GetMemberCount() != members) std::abort();
  WalkClass(info, first);

  for (NEngine::ScreenMode mode : {2, 1}) {
    info.SetResolution(mode);
    WalkClass(info, info.GetClassInfoA(name.c_str()));
  }
  // A copy selects its own table and shares the records.
  NEngine::CUIInfoV2 copy(info);
  copy.SetResolution(0);
  WalkClass(copy, copy.GetClassInfoA(name.c_str()));
  return 0;
}
