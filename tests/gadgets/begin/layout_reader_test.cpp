// The layout reader: values parsed from attribute texts, the items read from Gadgets.dll's own
// layout resource for every player count in both screen sizes, and damaged layout resources
// (missing, empty, cut off, with a zero byte or a comment) reported without losing what was read.
#include "gadgets/begin/layout_reader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "gadgets/gadgets_module.h"
#include "platform/win32/kernel/processes/resource.h"

namespace {

// Sets the reader's shared screen mode for one scope and restores the previous mode on exit. Mode
// 1 reads each item's max values; modes 0, 2 and 7 read its min values.
struct ModeScope {
  explicit ModeScope(BYTE mode) : saved(CLayoutReader::GetScreenMode()) { CLayoutReader::SetScreenMode(mode); }
  ~ModeScope() { CLayoutReader::SetScreenMode(saved); }
  BYTE saved;
};

// Parses the text into the reader's shared document. The items it fills stay available to FindItem
// until a later load replaces them.
bool LoadText(const std::string& text) { return CLayoutReader::LoadFromMemory(text.c_str(), CLayoutReader::GetDocument()); }

// Wraps the body in a <data> root under an XML declaration that names gb2312 as its encoding.
std::string Document(const std::string& body) {
  return "<?xml version='1.0' encoding='gb2312' ?>\n<data>" + body + "</data>";
}

// The extra attributes go into both max and min, so only the position differs between screen
// modes. For example, Instance("T", "1,1", "2,2") rests at 1,1 in mode 1 and at 2,2 otherwise.
std::string Instance(const std::string& id, const std::string& maxPos, const std::string& minPos,
                     const std::string& extra = "") {
  return "<instance id=\"" + id + "\" name=\"m_part\" alpha=\"1\"><max pos=\"" + maxPos + "\" " + extra +
         " /><min pos=\"" + minPos + "\" " + extra + " /></instance>";
}

TEST(LayoutReaderTest, PairsRectanglesAndListsReadCommaSeparatedReals) {
  EXPECT_EQ(CLayoutReader::ParsePoint("534,378"), SPoint(534, 378));
  EXPECT_EQ(CLayoutReader::ParsePoint(""), SPoint(0, 0));
  EXPECT_EQ(CLayoutReader::ParsePoint("0,-17"), SPoint(0, -17));
  // The unreadable second value gives 0 for y, and the third value is ignored.
  EXPECT_EQ(CLayoutReader::ParsePoint("12.5,x,9"), SPoint(12.5f, 0));
  // Too few values: the missing ones are zeros.
  EXPECT_EQ(CLayoutReader::ParsePoint("7"), SPoint(7, 0));
  EXPECT_EQ(CLayoutReader::ParseSize("214,102"), SSize(214, 102));
  const SRect rect = CLayoutReader::ParseRect("0,0,147,29");
  EXPECT_EQ(rect.right, 147);
  EXPECT_EQ(rect.bottom, 29);
  const SRect empty = CLayoutReader::ParseRect("");
  // An empty text gives all four sides zero.
  EXPECT_EQ(empty.left + empty.top + empty.right + empty.bottom, 0);
  const SRect shortRect = CLayoutReader::ParseRect("1,2");
  EXPECT_EQ(shortRect.top, 2);
  // With only two values, right and bottom stay zero.
  EXPECT_EQ(shortRect.right, 0);
  // Values are taken in pairs, so six numbers give three points.
  const std::vector<SPoint> list = CLayoutReader::ParsePointList("294,268,311,268,328,268");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], SPoint(328, 268));
  EXPECT_TRUE(CLayoutReader::ParsePointList("").empty());
  // An odd value at the end has no partner and is dropped.
  EXPECT_EQ(CLayoutReader::ParsePointList("390,266,390").size(), 1u);
  // Long values read like short ones: nothing is copied into a fixed buffer.
  EXPECT_EQ(CLayoutReader::ParsePoint((std::string(40, '0') + "5," + std::string(30, '1')).c_str()).x, 5);
}

// One instance and one text element. Attributes that only the max entry has, such as the colour's
// font, show up only in mode 1.
TEST(LayoutReaderTest, ElementsFillBothTablesWithTheirOwnValues) {
  ASSERT_TRUE(LoadText(Document(
      Instance("T_inst", "534,378", "0,-17", "src=\"a.png\" cutRect=\"0,0,147,29\" poss=\"1,2,3,4\" row=\"2\"") +
      "<text id=\"T_text\" name=\"m_label\" content=\"排名：\"><max pos=\"82,57\" color=\"6749952\" font=\"黑体\" "
      "fontSize=\"14\" /><min pos=\"80,50\" color=\"0\" /></text>")));
  EXPECT_TRUE(CLayoutReader::GetLayoutError().empty());
  {
    ModeScope mode(1);
    const tagLayoutItem item = CLayoutReader::FindItem("T_inst");
    EXPECT_STREQ(item.name.c_str(), "m_part");
    // An integer, not a fraction of 255.
    EXPECT_EQ(item.alpha, 1);
    EXPECT_STREQ(item.source.c_str(), "a.png");
    EXPECT_EQ(item.position, SPoint(534, 378));
    EXPECT_EQ(item.cutRect.right, 147);
    // The four numbers "1,2,3,4" give two points.
    EXPECT_EQ(item.positions.size(), 2u);
    EXPECT_EQ(item.rows, 2);
    // An instance has no content, so it keeps the default "Wrong". A text likewise keeps the
    // default source.
    EXPECT_STREQ(item.content.c_str(), "Wrong");
    const tagLayoutItem text = CLayoutReader::FindItem("T_text");
    EXPECT_STREQ(text.content.c_str(), "排名：");
    // The low 24 bits, made opaque.
    EXPECT_EQ(text.textColour, 0xFF66FF00u);
    EXPECT_STREQ(text.fontFace.c_str(), "黑体");
    EXPECT_EQ(text.fontSize, 14);
    EXPECT_STREQ(text.source.c_str(), "Wrong");
  }
  // Every mode other than 1 reads the min entry. The min colour of 0 becomes opaque black,
  // 0xFF000000.
  for (BYTE mode : {BYTE(2), BYTE(0), BYTE(7)}) {
    ModeScope scope(mode);
    EXPECT_EQ(CLayoutReader::FindItem("T_inst").position, SPoint(0, -17)) << int(mode);
    EXPECT_EQ(CLayoutReader::FindItem("T_text").textColour, 0xFF000000u) << int(mode);
    // A text's face is read as it stands: none given is an empty face.
    EXPECT_STREQ(CLayoutReader::FindItem("T_text").fontFace.c_str(), "");
  }
}

// For the same id, the later element's values win. An unknown id gives the defaults: name "Wrong",
// position 0,0, alpha 255 and face 宋体.
TEST(LayoutReaderTest, ALaterElementReplacesAnEarlierOneAndUnknownIdsGiveDefaults) {
  ASSERT_TRUE(LoadText(Document(Instance("T_twice", "1,1", "2,2") + Instance("T_twice", "5,6", "7,8"))));
  ModeScope mode(1);
  EXPECT_EQ(CLayoutReader::FindItem("T_twice").position, SPoint(5, 6));
  const tagLayoutItem missing = CLayoutReader::FindItem("T_nowhere");
  EXPECT_STREQ(missing.name.c_str(), "Wrong");
  EXPECT_EQ(missing.position, SPoint(0, 0));
  EXPECT_EQ(missing.alpha, 255);
  EXPECT_STREQ(missing.fontFace.c_str(), "宋体");
}

// The load fails at the comment and reports "not an element". The item read before the comment
// stays findable, and the one after it is never read.
TEST(LayoutReaderTest, ACommentStopsTheReadingAndKeepsWhatCameBefore) {
  EXPECT_FALSE(LoadText(Document(Instance("T_before", "3,4", "3,4") + "<!-- a note -->" +
                                 Instance("T_after", "9,9", "9,9"))));
  EXPECT_NE(std::string(CLayoutReader::GetLayoutError().c_str()).find("not an element"), std::string::npos);
  ModeScope mode(1);
  EXPECT_EQ(CLayoutReader::FindItem("T_before").position, SPoint(3, 4));
  EXPECT_STREQ(CLayoutReader::FindItem("T_after").name.c_str(), "Wrong");
}

// The text between the max and min entries makes the reader drop that whole instance, but the load
// still succeeds and the next instance is read.
TEST(LayoutReaderTest, AnElementWithANonElementChildIsSkippedAndTheWalkGoesOn) {
  EXPECT_TRUE(LoadText(Document("<instance id=\"T_broken\" name=\"x\"><max pos=\"1,1\"/>text<min pos=\"2,2\"/>"
                                "</instance>" +
                                Instance("T_next", "6,6", "6,6"))));
  ModeScope mode(1);
  EXPECT_STREQ(CLayoutReader::FindItem("T_broken").name.c_str(), "Wrong");
  EXPECT_EQ(CLayoutReader::FindItem("T_next").position, SPoint(6, 6));
}

// The panels of each player count, as the shipped layout places them: id, normal place, small
// place.
struct PanelCase {
  // Zero for the animation's own parts, which belong to no player count.
  int players;
  const char* id;
  SPoint max;
  SPoint min;
};
// Entries for one player count are listed together, in panel index order. The test relies on this
// to work out each panel's index.
const PanelCase kPanels[] = {
    {2, "InstanceID_288", {37, 254}, {60, 176}},   {2, "InstanceID_287", {551, 254}, {535, 178}},
    {3, "InstanceID_290", {290, 408}, {304, 371}}, {3, "InstanceID_291", {549, 127}, {544, 103}},
    {3, "InstanceID_289", {40, 127}, {50, 103}},   {4, "InstanceID_313", {50, 98}, {62, 99}},
    {4, "InstanceID_314", {50, 378}, {62, 305}},   {4, "InstanceID_315", {534, 378}, {531, 306}},
    {4, "InstanceID_316", {534, 98}, {531, 99}},   {5, "InstanceID_318", {47, 107}, {43, 82}},
    {5, "InstanceID_319", {43, 283}, {43, 239}},   {5, "InstanceID_320", {288, 444}, {296, 371}},
    {5, "InstanceID_321", {542, 283}, {538, 239}}, {5, "InstanceID_322", {539, 105}, {538, 82}},
    {6, "InstanceID_323", {51, 92}, {65, 82}},     {6, "InstanceID_324", {24, 241}, {59, 217}},
    {6, "InstanceID_325", {105, 420}, {92, 361}},  {6, "InstanceID_326", {467, 420}, {507, 361}},
    {6, "InstanceID_327", {557, 241}, {534, 217}}, {6, "InstanceID_328", {541, 90}, {531, 82}},
    {7, "InstanceID_329", {57, 92}, {62, 60}},     {7, "InstanceID_330", {50, 231}, {37, 179}},
    {7, "InstanceID_331", {69, 358}, {59, 301}},   {7, "InstanceID_332", {290, 474}, {290, 371}},
    {7, "InstanceID_333", {530, 358}, {525, 301}}, {7, "InstanceID_334", {543, 231}, {540, 179}},
    {7, "InstanceID_335", {541, 92}, {514, 60}},   {8, "InstanceID_293", {46, 90}, {62, 61}},
    {8, "InstanceID_297", {42, 217}, {37, 165}},   {8, "InstanceID_299", {52, 345}, {59, 272}},
    {8, "InstanceID_295", {169, 472}, {177, 374}}, {8, "InstanceID_296", {446, 472}, {423, 374}},
    {8, "InstanceID_294", {545, 345}, {525, 272}}, {8, "InstanceID_300", {553, 217}, {540, 165}},
    {8, "InstanceID_298", {549, 90}, {513, 61}},
};

// The animation's own parts in both screen sizes (the same for the final and preliminary looks).
const PanelCase kParts[] = {
    {0, "InstanceID_310", {292, 38}, {278, 26}}, {0, "InstanceID_307", {0, 0}, {0, 0}},
    {0, "InstanceID_309", {157, 2}, {157, 2}},   {0, "InstanceID_311", {226, 200}, {226, 183}},
    {0, "InstanceID_304", {0, 0}, {0, -17}},     {0, "InstanceID_203", {302, 83}, {302, 65}},
    {0, "InstanceID_228", {311, 86}, {311, 67}}, {0, "InstanceID_301", {0, 0}, {0, 0}},
    {0, "InstanceID_303", {0, 0}, {0, 0}},       {0, "InstanceID_211", {0, 0}, {0, 0}},
    {0, "InstanceID_213", {82, 11}, {82, 11}},   {0, "InstanceID_219", {129, 77}, {129, 77}},
};

TEST(LayoutReaderTest, TheLibrarysOwnLayoutPlacesEveryPanelOfEveryPlayerCountInBothScreenSizes) {
  ASSERT_NE(NGadgets::GetModuleInstance(), nullptr);
  // ReleaseDocument right after the load shows that FindItem keeps answering from the items
  // already read, not from the parsed document.
  ASSERT_TRUE(CLayoutReader::LoadModuleLayout(NGadgets::GetModuleInstance())) << CLayoutReader::GetLayoutError().c_str();
  CLayoutReader::ReleaseDocument();
  int previousPlayers = 0, index = 0;
  for (const PanelCase& panel : kPanels) {
    // The index counts up while the player count repeats and restarts at 0 when it changes. For
    // example, the three-player entries 290, 291 and 289 get indexes 0, 1 and 2, and so names
    // m_userInfo[0] to m_userInfo[2].
    index = panel.players == previousPlayers ? index + 1 : 0;
    previousPlayers = panel.players;
    {
      ModeScope mode(1);
      const tagLayoutItem item = CLayoutReader::FindItem(panel.id);
      EXPECT_EQ(item.position, panel.max) << panel.id;
      // The name ends in the panel's index within its group.
      EXPECT_EQ(std::string(item.name.c_str()), "m_userInfo[" + std::to_string(index) + "]") << panel.id;
    }
    ModeScope mode(2);
    EXPECT_EQ(CLayoutReader::FindItem(panel.id).position, panel.min) << panel.id;
  }
  for (const PanelCase& part : kParts) {
    ModeScope normal(1);
    EXPECT_EQ(CLayoutReader::FindItem(part.id).position, part.max) << part.id;
    // Switching to mode 2 inside the scope is still undone when `normal` ends, at the end of each
    // iteration.
    CLayoutReader::SetScreenMode(2);
    EXPECT_EQ(CLayoutReader::FindItem(part.id).position, part.min) << part.id;
  }
  ModeScope mode(1);
  // The board's cutRect of 214 by 102 is the clip rectangle the animation test expects on each
  // panel's board.
  const tagLayoutItem board = CLayoutReader::FindItem("InstanceID_211");
  EXPECT_EQ(board.cutRect.right, 214);
  EXPECT_EQ(board.cutRect.bottom, 102);
  const tagLayoutItem name = CLayoutReader::FindItem("InstanceID_213");
  EXPECT_STREQ(name.content.c_str(), "名字最多能有多长");
  EXPECT_EQ(name.textColour, 0xFF66FF00u);
  EXPECT_STREQ(CLayoutReader::FindItem("InstanceID_215").content.c_str(), "排名：");
  EXPECT_STREQ(CLayoutReader::FindItem("InstanceID_216").content.c_str(), "积分：");
  // The rank text starts empty, as the animation test's panel shows before players are set.
  EXPECT_STREQ(CLayoutReader::FindItem("InstanceID_218").content.c_str(), "");
}

// Damaged layout resources, each under a module handle of its own.
class DamagedLayoutTest : public ::testing::Test {
 protected:
  // Registers one resource XML 121 with these bytes under a made-up module handle.
  HINSTANCE ModuleWith(const std::string& bytes, const char* type = "XML", const char* name = "#121") {
    // Static, so each call in the whole run gets a distinct made-up handle, 0x7e570000 + 16 * n,
    // that no earlier test has registered.
    static int next = 0;
    keep_.push_back(bytes);
    // The registered entry points into the string just stored in keep_, which is why keep_ must
    // not reallocate.
    tables_.push_back({qvwin::detail::ModuleResource{type, name, keep_.back().data(), keep_.back().size()}});
    // The handle is a made-up number, not a loaded module.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x7e570000 + 16 * ++next));
    qvwin::detail::RegisterModuleResources(module, tables_.back().data(), 1);
    modules_.push_back(module);
    return module;
  }
  void TearDown() override {
    // A null table with a count of zero unregisters each made-up handle so it does not outlast the
    // test.
    for (HINSTANCE module : modules_) qvwin::detail::RegisterModuleResources(module, nullptr, 0);
  }
  static std::string Error() { return CLayoutReader::GetLayoutError().c_str(); }

  // Reserved: the registered tables point into these.
  std::vector<std::string> keep_ = Reserved<std::string>();
  std::vector<std::vector<qvwin::detail::ModuleResource>> tables_ = Reserved<std::vector<qvwin::detail::ModuleResource>>();
  std::vector<HINSTANCE> modules_;

 private:
  template <class T>
  static std::vector<T> Reserved() {
    std::vector<T> v;
    v.reserve(16);
    return v;
  }
};

// T_kept is loaded first, as the items already read. Each damaged module must fail with its own
// phrase, keep T_kept at 11,12, and add no T_new.
TEST_F(DamagedLayoutTest, EachDamageIsReportedAndLeavesTheItemsAlreadyRead) {
  ASSERT_TRUE(LoadText(Document(Instance("T_kept", "11,12", "13,14"))));
  const std::string good = Document(Instance("T_new", "1,2", "3,4"));
  struct Case {
    const char* what;
    HINSTANCE module;
    const char* error;
  } cases[] = {
      {"no resource", ModuleWith(good, "XML", "#122"), "missing"},
      {"another type", ModuleWith(good, "PNG"), "missing"},
      {"empty", ModuleWith(""), "empty"},
      {"cut off", ModuleWith(good.substr(0, good.size() / 2)), "does not read as XML"},
      {"not XML", ModuleWith("\x89PNG\r\n\x1a\n not a layout"), "does not read as XML"},
      {"zero byte", ModuleWith(good.substr(0, 20) + std::string(1, '\0') + good.substr(20)), "zero byte"},
      {"no root", ModuleWith("<?xml version='1.0' ?>"), "root"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CLayoutReader::LoadModuleLayout(c.module)) << c.what;
    EXPECT_NE(Error().find(c.error), std::string::npos) << c.what << ": " << Error();
    ModeScope mode(1);
    EXPECT_EQ(CLayoutReader::FindItem("T_kept").position, SPoint(11, 12)) << c.what;
    EXPECT_STREQ(CLayoutReader::FindItem("T_new").name.c_str(), "Wrong") << c.what;
  }
  // The same bytes whole read, and the error is cleared.
  EXPECT_TRUE(CLayoutReader::LoadModuleLayout(ModuleWith(good)));
  EXPECT_TRUE(Error().empty());
  ModeScope mode(2);
  EXPECT_EQ(CLayoutReader::FindItem("T_new").position, SPoint(3, 4));
}

TEST_F(DamagedLayoutTest, AModuleWithoutResourcesHasNoLayout) {
  // A handle with no registered resources is reported as "missing", the same as a module that
  // lacks the layout resource.
  EXPECT_FALSE(CLayoutReader::LoadModuleLayout(reinterpret_cast<HINSTANCE>(0x7e5f0000)));
  EXPECT_NE(Error().find("missing"), std::string::npos);
}

}  // namespace
