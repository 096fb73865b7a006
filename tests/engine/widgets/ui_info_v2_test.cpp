// Reading a user-interface description: the records of every member type in both screen modes,
// the conversions of numbers and texts, descriptions that add to and replace earlier ones,
// copies, and the file and resource forms.
#include "engine/widgets/ui_info_v2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/kernel/processes/resource.h"

namespace {

using NEngine::CUIClassInfo;
using NEngine::CUIInfoV2;
using NEngine::SInfoV2Base;
using NEngine::SInfoV2Button;
using NEngine::SInfoV2Image;
using NEngine::SInfoV2Index;
using NEngine::SInfoV2NineCut;
using NEngine::SInfoV2Text;

// Passes the string's own size as the length, so ParseSrcJson reads exactly these bytes and needs
// no terminating null.
bool Parse(CUIInfoV2& info, const std::string& text) {
  return info.ParseSrcJson(text.data(), static_cast<int>(text.size()));
}

// One class "Main" holding the given members, beside "files".
std::string Describe(const std::string& members) {
  // The "files" key keeps "Main" from being the root's only key. ALoneClassIsNotRead shows that a
  // root holding one class alone parses true but yields no class.
  return R"({"files": ["a.png"], "Main": {"member": {)" + members + "}}}";
}

// Holds one member of each recognised type plus the unknown type "Mystery", six members in all,
// which later tests count. The "max" sets are read in mode 1 and the "min" sets in other modes.
// The comment line shows the parser accepts comments.
const char kEveryKind[] = R"({
  // comments are allowed
  "files": [],
  "Main": {"member": {
    "bg": {"type": "CImage", "alpha": 1,
           "max": {"src": "a.png", "pos": [10, 20], "size": [800, 600], "rotation": 0.5},
           "min": {"src": "b.png", "pos": [5, 10]}},
    "digits": {"type": "CIndexImage", "row": 2, "col": 5, "alpha": 0.5,
               "max": {"src": "d.png", "pos": {"begin": [3, 4], "row": 1, "col": 6, "rowPos": [0, 20], "colPos": [14, 0]}},
               "min": {"src": "d.png", "pos": [1, 2, 3]}},
    "ok": {"type": "CButton", "col": 4, "alpha": 1, "max": {"src": "ok.png", "pos": [100, 200]}, "min": {}},
    "title": {"type": "NUI::CText", "content": "你好", "alpha": 1,
              "max": {"pos": [30, 40], "color": 4278255360, "font": "黑体", "fontSize": 14},
              "min": {"pos": [1, 1]}},
    "frame": {"type": "CNineCutImage", "alpha": 1, "max": {"src": "p.png", "pos": [7, 8], "mid": [16, 16, 32, 32]}},
    "spot": {"type": "Mystery", "alpha": 1, "max": {"pos": [9, 9], "src": "ignored.png"}}
  }}
})";

// A view of a class that is not there is invalid, yet it still points back to its info. Its
// lookups give null rather than failing.
TEST(UIInfoV2, StartsInModeOneWithNoClasses) {
  CUIInfoV2 info;
  EXPECT_EQ(info.GetResolution(), 1);
  const CUIClassInfo main = info.GetClassInfoA("Main");
  EXPECT_FALSE(main.IsValid());
  EXPECT_EQ(main.GetInfo(), &info);
  EXPECT_EQ(main.GetMember("bg"), nullptr);
}

// Mode 1 reads each member's "max" set, and "alpha" is shared by both sets.
TEST(UIInfoV2, EveryMemberTypeMakesItsRecordInModeOne) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, kEveryKind));
  const CUIClassInfo main = info.GetClassInfoA("Main");
  ASSERT_TRUE(main.IsValid());
  EXPECT_EQ(main.GetMemberCount(), 6u);

  auto bg = main.GetMemberAs<SInfoV2Image>("bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->m_strSrc, "a.png");
  ASSERT_EQ(bg->m_Points.size(), 1u);
  EXPECT_EQ(bg->m_Points[0], SPoint(10, 20));
  EXPECT_EQ(bg->m_Size, SSize(800, 600));
  EXPECT_FLOAT_EQ(bg->m_fRotation, 0.5f);
  // An alpha of 1 becomes 1*255 = 255.
  EXPECT_EQ(bg->m_byAlpha, 255);

  auto digits = main.GetMemberAs<SInfoV2Index>("digits");
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits->m_nRow, 2);
  EXPECT_EQ(digits->m_nCol, 5);
  // 0.5*255 = 127.5, truncated to 127.
  EXPECT_EQ(digits->m_byAlpha, 127);
  // Because "pos" is an object here, it fills the grid fields and adds no points.
  EXPECT_TRUE(digits->m_Points.empty());
  EXPECT_EQ(digits->m_GridBegin, SPoint(3, 4));
  EXPECT_EQ(digits->m_nGridRows, 1);
  EXPECT_EQ(digits->m_nGridCols, 6);
  EXPECT_EQ(digits->m_RowStep, SPoint(0, 20));
  EXPECT_EQ(digits->m_ColStep, SPoint(14, 0));

  auto ok = main.GetMemberAs<SInfoV2Button>("ok");
  ASSERT_TRUE(ok);
  // A button's "col" key is read into m_nCount, so 4 here.
  EXPECT_EQ(ok->m_nCount, 4);
  EXPECT_EQ(ok->m_strSrc, "ok.png");

  auto title = main.GetMemberAs<SInfoV2Text>("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->m_strContent, "你好");
  // The colour 4278255360 is 0xFF00FF00 written in decimal.
  EXPECT_EQ(title->m_dwColor, 0xFF00FF00u);
  EXPECT_EQ(title->m_strFont, "黑体");
  EXPECT_EQ(title->m_nFontSize, 14);
  EXPECT_EQ(title->m_Points.at(0), SPoint(30, 40));

  auto frame = main.GetMemberAs<SInfoV2NineCut>("frame");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->m_strSrc, "p.png");
  EXPECT_EQ(frame->m_rcMiddle.left, 16);
  EXPECT_EQ(frame->m_rcMiddle.bottom, 32);

  // An unknown type makes a plain element, which reads no picture.
  auto spot = main.GetMember("spot");
  ASSERT_TRUE(spot);
  // The member has a "src", yet its record is not an image record, so the picture is dropped.
  EXPECT_EQ(dynamic_cast<const SInfoV2Image*>(spot.get()), nullptr);
  EXPECT_EQ(spot->m_Points.at(0), SPoint(9, 9));
}

TEST(UIInfoV2, OtherModesSelectTheMinValueSets) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, kEveryKind));
  const CUIClassInfo before = info.GetClassInfoA("Main");
  info.SetResolution(2);
  EXPECT_EQ(info.GetResolution(), 2);
  const CUIClassInfo main = info.GetClassInfoA("Main");
  auto bg = main.GetMemberAs<SInfoV2Image>("bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->m_strSrc, "b.png");
  EXPECT_EQ(bg->m_Points.at(0), SPoint(5, 10));
  // The "min" set gives no size, so the size reads as 0 by 0.
  EXPECT_EQ(bg->m_Size, SSize(0, 0));
  EXPECT_EQ(bg->m_byAlpha, 255);  // shared by both sets
  auto digits = main.GetMemberAs<SInfoV2Index>("digits");
  // Coordinates are taken in pairs: [1, 2, 3] gives (1, 2), and the trailing 3 has no partner.
  ASSERT_EQ(digits->m_Points.size(), 1u);  // [1, 2, 3]: the odd number is dropped
  EXPECT_EQ(digits->m_Points[0], SPoint(1, 2));
  auto title = main.GetMemberAs<SInfoV2Text>("title");
  EXPECT_EQ(title->m_strContent, "你好");  // shared
  EXPECT_EQ(title->m_strFont, "");
  EXPECT_EQ(title->m_dwColor, 0u);
  // The button's "min" set is {}, so its source is empty in this mode.
  EXPECT_EQ(main.GetMemberAs<SInfoV2Button>("ok")->m_strSrc, "");
  // A view taken earlier keeps its mode's table.
  EXPECT_EQ(before.GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "a.png");
  // Mode 0 also selects the "min" records, and returning to 1 selects the "max" ones again.
  info.SetResolution(0);
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "b.png");
  info.SetResolution(1);
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "a.png");
}

// Each missing key reads as empty or zero, except an index image's row and column, which default
// to 1. A "pos" object with no keys yields no points.
TEST(UIInfoV2, AbsentKeysLeaveTheReadFieldsEmptyOrZero) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, Describe(R"("b": {"type": "CButton"}, "i": {"type": "CIndexImage"}, "t": {"type": "NUI::CText"},
                                       "g": {"type": "CImage", "max": {"pos": {}}})")));
  const CUIClassInfo main = info.GetClassInfoA("Main");
  auto button = main.GetMemberAs<SInfoV2Button>("b");
  EXPECT_EQ(button->m_nCount, 0);
  EXPECT_EQ(button->m_byAlpha, 0);
  EXPECT_EQ(button->m_strSrc, "");
  auto strip = main.GetMemberAs<SInfoV2Index>("i");
  // With no "row" or "col" given, the strip counts as one cell by one cell.
  EXPECT_EQ(strip->m_nRow, 1);
  EXPECT_EQ(strip->m_nCol, 1);
  auto text = main.GetMemberAs<SInfoV2Text>("t");
  EXPECT_EQ(text->m_strContent, "");
  EXPECT_EQ(text->m_strFont, "");
  EXPECT_EQ(text->m_dwColor, 0u);
  EXPECT_EQ(text->m_nFontSize, 0);
  EXPECT_TRUE(main.GetMember("g")->m_Points.empty());
}

struct NumberCase {
  const char* json;
  float x;
};

// Every value converts without refusing the description. Numbers truncate toward zero (10.7 gives
// 10, -10.7 gives -10). true and false give 1 and 0, while null, texts, arrays and objects give 0.
// 4294967297 is 2^32+1, and -4294967295 is -(2^32-1); both keep 1 in their low 32 bits. 1e300
// gives 0.
TEST(UIInfoV2, NumbersOfEveryKindConvertWithoutFailing) {
  const NumberCase cases[] = {
      {"10.7", 10},          {"-10.7", -10},       {"true", 1},      {"false", 0},    {"null", 0},
      {"\"12\"", 0},         {"[1]", 0},           {"{}", 0},        {"4294967297", 1},  // low 32 bits
      {"-4294967295", 1},    {"1e300", 0},         {"2147483647.5", 2147483647.0f},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.json);
    CUIInfoV2 info;
    // The same value goes into both "pos" and "size", so one conversion is checked for points and
    // sizes alike.
    ASSERT_TRUE(Parse(info, Describe(std::string(R"("m": {"type": "CImage", "max": {"pos": [)") + c.json +
                                     ", 3], \"size\": [" + c.json + ", 2]}}")));
    auto record = info.GetClassInfoA("Main").GetMember("m");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_Points.at(0), SPoint(c.x, 3));
    EXPECT_EQ(record->m_Size, SSize(c.x, 2));
  }
}

struct AlphaCase {
  const char* json;
  int alpha;
};

// Alpha is the value times 255, truncated, with only its low 8 bits kept. So 2 gives 510, and 510
// mod 256 is 254. -1 gives -255, whose low byte is 1. 0.5 gives 127, true counts as 1 and gives
// 255, and 1e300 and null give 0.
TEST(UIInfoV2, AlphaIsTheTruncatedFractionOf255InEightBits) {
  const AlphaCase cases[] = {{"1", 255}, {"0.5", 127}, {"0", 0},   {"true", 255},
                             {"2", 254}, {"-1", 1},    {"1e300", 0}, {"null", 0}};
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.json);
    CUIInfoV2 info;
    ASSERT_TRUE(Parse(info, Describe(std::string(R"("m": {"alpha": )") + c.json + "}")));
    EXPECT_EQ(info.GetClassInfoA("Main").GetMember("m")->m_byAlpha, c.alpha);
  }
}

// A "type" that is not a text, such as 5, makes a plain record. Type names must match in case, so
// "cimage" is plain as well. Content given as an array, a font given as an object and a colour
// given as a text all read as empty or 0.
TEST(UIInfoV2, TextsOfOtherKindsReadAsEmpty) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, Describe(R"("m": {"type": 5, "max": {"src": 3}}, "t": {"type": "NUI::CText", "content": [1],
                                       "max": {"font": {}, "color": "red"}}, "c": {"type": "cimage", "max": {"src": "x"}})")));
  const CUIClassInfo main = info.GetClassInfoA("Main");
  EXPECT_EQ(dynamic_cast<const SInfoV2Image*>(main.GetMember("m").get()), nullptr);  // no type: plain
  EXPECT_EQ(dynamic_cast<const SInfoV2Image*>(main.GetMember("c").get()), nullptr);  // case counts
  auto text = main.GetMemberAs<SInfoV2Text>("t");
  EXPECT_EQ(text->m_strContent, "");
  EXPECT_EQ(text->m_strFont, "");
  EXPECT_EQ(text->m_dwColor, 0u);
}

// A root whose only key is a class parses true but records nothing. Adding any second key, even
// "Other": null, lets both be read.
TEST(UIInfoV2, ALoneClassIsNotRead) {
  CUIInfoV2 info;
  EXPECT_TRUE(Parse(info, R"({"Main": {"member": {"bg": {"type": "CImage"}}}})"));
  EXPECT_FALSE(info.GetClassInfoA("Main").IsValid());
  EXPECT_TRUE(Parse(info, R"({"Main": {"member": {"bg": {}}}, "Other": null})"));
  EXPECT_TRUE(info.GetClassInfoA("Main").IsValid());
  const CUIClassInfo other = info.GetClassInfoA("Other");
  EXPECT_TRUE(other.IsValid());
  // A null class is kept as a valid class with no members.
  EXPECT_EQ(other.GetMemberCount(), 0u);
  info.SetResolution(2);
  EXPECT_TRUE(info.GetClassInfoA("Other").IsValid());  // both tables hold every class
}

// Every array entry gets the same empty name, so each one replaces the one before: one member
// remains, with the last entry's point (2, 2). "files" set to 0 is accepted.
TEST(UIInfoV2, MembersGivenAsAnArrayTakeTheEmptyName) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, R"({"files": 0, "Main": {"member": [{"max": {"pos": [1, 1]}}, {"max": {"pos": [2, 2]}}]}})"));
  const CUIClassInfo main = info.GetClassInfoA("Main");
  EXPECT_EQ(main.GetMemberCount(), 1u);
  EXPECT_EQ(main.GetMember("")->m_Points.at(0), SPoint(2, 2));
}

// A second description merges into both tables in place.
TEST(UIInfoV2, ALaterDescriptionAddsAndReplacesInBothTables) {
  CUIInfoV2 info;
  ASSERT_TRUE(Parse(info, kEveryKind));
  const CUIClassInfo view = info.GetClassInfoA("Main");
  auto old = view.GetMember("bg");
  ASSERT_TRUE(Parse(info, Describe(R"("bg": {"type": "CImage", "max": {"src": "new.png"}, "min": {"src": "new_min.png"}},
                                       "extra": {})")));
  // The view taken before the second parse sees the added "extra": 6 + 1 = 7. So the view reads
  // the live table rather than a snapshot.
  EXPECT_EQ(view.GetMemberCount(), 7u);
  EXPECT_EQ(view.GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "new.png");
  // The earlier shared pointer keeps the replaced record alive after the table drops it.
  EXPECT_EQ(std::dynamic_pointer_cast<const SInfoV2Image>(old)->m_strSrc, "a.png");  // still held here
  info.SetResolution(2);
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "new_min.png");
}

// The copy-constructed and the assigned copies share the source's records (the same pointer). Each
// keeps resolution 2, outlives the source, and switches only its own tables.
TEST(UIInfoV2, ACopyOutlivesItsSourceAndSelectsItsOwnTables) {
  auto source = std::make_unique<CUIInfoV2>();
  ASSERT_TRUE(Parse(*source, kEveryKind));
  source->SetResolution(2);
  CUIInfoV2 copy(*source);
  CUIInfoV2 assigned;
  assigned = *source;
  EXPECT_EQ(copy.GetClassInfoA("Main").GetMember("bg"), source->GetClassInfoA("Main").GetMember("bg"));  // shared
  source.reset();
  for (CUIInfoV2* info : {&copy, &assigned}) {
    EXPECT_EQ(info->GetResolution(), 2);
    EXPECT_EQ(info->GetClassInfoA("Main").GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "b.png");
    info->SetResolution(1);
    EXPECT_EQ(info->GetClassInfoA("Main").GetMemberAs<SInfoV2Image>("bg")->m_strSrc, "a.png");
  }
  // Assigning an object to itself must leave its six members in place.
  CUIInfoV2& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.GetClassInfoA("Main").GetMemberCount(), 6u);
}

// Each test gets its own folder under the gtest temporary directory, named after the suite and the
// test. It is emptied first, so files from an earlier run cannot change the outcome.
std::string Folder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = ::testing::TempDir() + "qvjsonui_" + info->test_suite_name() + "_" + info->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Binary mode writes the bytes unchanged, including the byte-order mark used below.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The file begins with a UTF-8 byte-order mark and some text before the first '{'. Reading starts
// at that brace.
TEST(UIInfoV2, AFileIsParsedFromItsFirstBrace) {
  const std::string folder = Folder();
  Write(folder + "/screen.json", "\xEF\xBB\xBF garbage before " + std::string(kEveryKind));
  CUIInfoV2 info;
  EXPECT_TRUE(info.LoadSrcJson((folder + "/screen.json").c_str()));
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberCount(), 6u);

  // Handed to the parser, so true even when the parser refuses it.
  Write(folder + "/broken.json", "{\"files\": 1, \"Late\": {\"member\": {\"x\": {}}}");
  EXPECT_TRUE(info.LoadSrcJson((folder + "/broken.json").c_str()));
  EXPECT_FALSE(info.GetClassInfoA("Late").IsValid());
}

// A missing file, a file with no '{', an empty file, a directory, a null path and a file one brace
// pair past kMaxTextLength all give false.
TEST(UIInfoV2, AFileThatCannotBeReadOrHasNoBraceParsesNothing) {
  const std::string folder = Folder();
  Write(folder + "/plain.txt", "no description here");
  Write(folder + "/empty.json", "");
  CUIInfoV2 info;
  EXPECT_FALSE(info.LoadSrcJson((folder + "/missing.json").c_str()));
  EXPECT_FALSE(info.LoadSrcJson((folder + "/plain.txt").c_str()));
  EXPECT_FALSE(info.LoadSrcJson((folder + "/empty.json").c_str()));
  EXPECT_FALSE(info.LoadSrcJson(folder.c_str()));
  EXPECT_FALSE(info.LoadSrcJson(nullptr));
  Write(folder + "/huge.json", "{" + std::string(CUIInfoV2::kMaxTextLength, ' ') + "}");
  EXPECT_FALSE(info.LoadSrcJson((folder + "/huge.json").c_str()));
}

// Id 9 is not registered, id 8 is registered but empty, and id 7 exists only under "UIJSON", not
// "OTHER". All three give false and read nothing.
TEST(UIInfoV2, AResourceIsParsedWhole) {
  static const std::string text = kEveryKind;
  static const std::string empty;
  static const qvwin::detail::ModuleResource table[] = {
      {"UIJSON", "#7", text.data(), text.size()},
      {"UIJSON", "#8", empty.data(), 0},
  };
  // The resource table is registered under this handle value, and the last line clears the
  // registration again.
  const HMODULE module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7a510000));
  qvwin::detail::RegisterModuleResources(module, table, 2);
  CUIInfoV2 info;
  EXPECT_FALSE(info.LoadSrcJson(module, 9, "UIJSON"));
  EXPECT_FALSE(info.LoadSrcJson(module, 8, "UIJSON"));
  EXPECT_FALSE(info.LoadSrcJson(module, 7, "OTHER"));
  EXPECT_FALSE(info.GetClassInfoA("Main").IsValid());
  // 0x10007 keeps 0x0007 in its low 16 bits, so it finds resource "#7".
  EXPECT_TRUE(info.LoadSrcJson(module, 0x10007, "UIJSON"));  // the id's low 16 bits
  EXPECT_EQ(info.GetClassInfoA("Main").GetMemberCount(), 6u);
  qvwin::detail::RegisterModuleResources(module, nullptr, 0);
}

}  // namespace
