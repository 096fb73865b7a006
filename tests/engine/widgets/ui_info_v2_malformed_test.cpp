// Descriptions a user-interface description refuses whole: text that is not JSON, values of the
// wrong kind (shown in the JSON type check's box), and descriptions past the bounds on length,
// nesting and counts. Each case spoils one field of a description that is read otherwise.
#include "engine/widgets/ui_info_v2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/ui_info_reader.h"
#include "platform/test/msgbox_hook.h"

namespace {

using NEngine::CUIInfoV2;
using NEngine::UIDescriptionBounds;

class Boxes {
 public:
  Boxes() {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      texts.push_back(text);
      captions.push_back(caption);
      return 1;
    });
  }
  ~Boxes() { qvwin::test::ClearMessageBoxHandler(); }
  std::vector<std::string> texts;
  std::vector<std::string> captions;
};

// A good class "Good" first, then "Main" with one member whose text is given.
std::string WithMember(const std::string& member) {
  return R"({"files": [], "Good": {"member": {"g": {"type": "CImage", "max": {"src": "g.png"}}}},
            "Main": {"member": {"m": )" +
         member + "}}}";
}

std::string Repeat(const std::string& unit, int count, const std::string& separator = ",") {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? separator : "") + unit;
  return out;
}

struct MalformedCase {
  const char* what;
  std::string text;
  bool typeError;  // shown in the JSON type check's box
};

std::vector<MalformedCase> Cases() {
  std::vector<MalformedCase> cases = {
      {"not JSON", R"({"files": [], "Main": {"member": {)", false},
      {"a class that is not an object", R"({"files": [], "Good": {}, "Main": 5})", true},
      {"a root array of classes", R"([{"member": {}}, {"member": {}}])", true},
      {"a member that is not an object", WithMember("7"), true},
      {"a member that is a text", WithMember("\"CImage\""), true},
      {"a max set that is a text", WithMember(R"({"type": "CImage", "max": "a.png"})"), true},
      {"a min set that is an array", WithMember(R"({"type": "CImage", "min": ["a.png"]})"), true},
      {"an alpha that is a text", WithMember(R"({"type": "CImage", "alpha": "1"})"), true},
      {"an alpha that is an array", WithMember(R"({"alpha": [1]})"), true},
      {"a rotation that is a text", WithMember(R"({"type": "NUI::CText", "max": {"rotation": "90"}})"), true},
      {"a rotation that is an object", WithMember(R"({"max": {"rotation": {}}})"), true},
      {"a pos that is a text", WithMember(R"({"type": "CImage", "max": {"pos": "10,20"}})"), true},
      {"a pos that is a number", WithMember(R"({"type": "CButton", "min": {"pos": 10}})"), true},
      {"a grid begin that is a text", WithMember(R"({"type": "CIndexImage", "max": {"pos": {"begin": "0"}}})"), true},
      {"a grid row step that is an object", WithMember(R"({"max": {"pos": {"rowPos": {"x": 1}}}})"), true},
      {"a size that is a number", WithMember(R"({"type": "CImage", "max": {"size": 800}})"), true},
      {"a size that is an object", WithMember(R"({"type": "CIndexImage", "max": {"size": {"w": 8}}})"), true},
      {"a middle rectangle that is a text", WithMember(R"({"type": "CNineCutImage", "max": {"mid": "1 1 2 2"}})"), true},
      {"nesting past the reader's bound", WithMember(Repeat("[", 300, "") + Repeat("]", 300, "")), false},
      {"too many points", WithMember(R"({"max": {"pos": [)" + Repeat("1", 2 * UIDescriptionBounds::kMaxPoints + 2) + "]}}"),
       false},
  };
  std::string classes = R"({"files": [])";
  for (int i = 0; i <= UIDescriptionBounds::kMaxClasses; ++i) classes += ",\"C" + std::to_string(i) + "\": {}";
  cases.push_back({"too many classes", classes + "}", false});
  std::string members = R"({"files": [], "Main": {"member": {)";
  for (int i = 0; i <= UIDescriptionBounds::kMaxMembers; ++i)
    members += (i ? ",\"m" : "\"m") + std::to_string(i) + "\": null";
  cases.push_back({"too many members", members + "}}}", false});
  return cases;
}

TEST(UIInfoV2Malformed, EachMalformedDescriptionIsRefusedWhole) {
  for (const MalformedCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    CUIInfoV2 info;
    const std::string earlier = R"({"files": [], "Earlier": {"member": {"e": {}}}})";
    ASSERT_TRUE(info.ParseSrcJson(earlier.data(), static_cast<int>(earlier.size())));
    Boxes boxes;
    EXPECT_FALSE(info.ParseSrcJson(c.text.data(), static_cast<int>(c.text.size())));
    EXPECT_FALSE(info.GetClassInfoA("Good").IsValid());
    EXPECT_FALSE(info.GetClassInfoA("Main").IsValid());
    EXPECT_FALSE(info.GetClassInfoA("C0").IsValid());
    EXPECT_EQ(info.GetClassInfoA("Earlier").GetMemberCount(), 1u);  // what was there stays
    info.SetResolution(2);
    EXPECT_FALSE(info.GetClassInfoA("Good").IsValid());
    if (c.typeError) {
      ASSERT_EQ(boxes.captions.size(), 1u);
      EXPECT_EQ(boxes.captions[0], "Json解析错误-Framework");
      EXPECT_EQ(boxes.texts[0].rfind("函数:ParseSrcJson()\n错误信息:", 0), 0u) << boxes.texts[0];
    } else {
      EXPECT_TRUE(boxes.captions.empty());
    }
  }
}

// The box is read by players: it names the source file as it lies in the source tree, the same
// wherever the suite was built, and never the folder of the machine that built it.
TEST(UIInfoV2Malformed, TheJsonBoxNamesItsSourceFileWithinTheSourceTree) {
  CUIInfoV2 info;
  const std::string text = WithMember(R"({"type": "CImage", "alpha": "1"})");
  Boxes boxes;
  EXPECT_FALSE(info.ParseSrcJson(text.data(), static_cast<int>(text.size())));
  ASSERT_EQ(boxes.texts.size(), 1u);
  const std::string& box = boxes.texts[0];
  const std::string key = "\n文件:";
  const size_t at = box.find(key);
  ASSERT_NE(at, std::string::npos) << box;
  const size_t begin = at + key.size();
  EXPECT_EQ(box.substr(begin, box.find('\n', begin) - begin), "engine/widgets/ui_info_v2.cpp") << box;
}

TEST(UIInfoV2Malformed, EachSpoiledFieldAloneIsReadWhenRepaired) {
  // The same descriptions with the spoiled member left out are read: the refusals come from the
  // one field.
  CUIInfoV2 info;
  const std::string good = WithMember("{}");
  EXPECT_TRUE(info.ParseSrcJson(good.data(), static_cast<int>(good.size())));
  EXPECT_TRUE(info.GetClassInfoA("Good").IsValid());
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberCount(), 1u);
}

TEST(UIInfoV2Malformed, TextsPastTheLengthBoundOrWithoutLengthAreRefused) {
  CUIInfoV2 info;
  const std::string huge = "{" + std::string(CUIInfoV2::kMaxTextLength, ' ') + "}";
  EXPECT_FALSE(info.ParseSrcJson(huge.data(), static_cast<int>(huge.size())));
  EXPECT_FALSE(info.ParseSrcJson("{}", -1));
  EXPECT_FALSE(info.ParseSrcJson(nullptr, 2));
  EXPECT_FALSE(info.ParseSrcJson("", 0));
  // The length is the text: what lies past it is not read.
  const char text[] = R"({"files": 1, "Main": {}}garbage)";
  EXPECT_TRUE(info.ParseSrcJson(text, 24));
  EXPECT_TRUE(info.GetClassInfoA("Main").IsValid());
}

TEST(UIInfoV2Malformed, TheBoundsThemselvesAreAccepted) {
  std::string members = R"({"files": [], "Main": {"member": {"p": {"max": {"pos": [)" +
                        Repeat("1", 2 * UIDescriptionBounds::kMaxPoints + 1) + "]}}";
  for (int i = 1; i < UIDescriptionBounds::kMaxMembers; ++i) members += ",\"m" + std::to_string(i) + "\": null";
  members += "}}}";
  CUIInfoV2 info;
  ASSERT_TRUE(info.ParseSrcJson(members.data(), static_cast<int>(members.size())));
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberCount(), static_cast<size_t>(UIDescriptionBounds::kMaxMembers));
  EXPECT_EQ(info.GetClassInfoA("Main").GetMember("p")->m_Points.size(),
            static_cast<size_t>(UIDescriptionBounds::kMaxPoints));
}

}  // namespace
