// Building a screen from a user-interface description: every element kind placed and dressed from
// its record, the records and values each kind refuses, and one drawn screen.
#include "engine/widgets/ui_info_v2.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/elements/container.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CButton;
using NEngine::CDxElement;
using NEngine::CDxImage;
using NEngine::CDxText;
using NEngine::CIndexImage;
using NEngine::CNineCutImage;
using NEngine::CNumberImage;
using NEngine::CUIClassInfo;
using NEngine::CUIInfoV2;
using NEngine::SInfoV2Base;

const char kScreen[] = R"({
  "files": ["back", "cards", "btn", "digits", "panel"],
  "Screen": {"member": {
    "back": {"type": "CImage", "alpha": 1,
             "max": {"src": "back", "pos": [10, 20], "size": [120, 60]}, "min": {"src": "back", "pos": [0, 0]}},
    "card": {"type": "CIndexImage", "row": 2, "col": 3, "alpha": 1, "max": {"src": "cards", "pos": [150, 20]}},
    "ok": {"type": "CButton", "col": 4, "alpha": 1, "max": {"src": "btn", "pos": [10, 100]}},
    "score": {"type": "CIndexImage", "row": 1, "col": 10, "alpha": 1,
              "max": {"src": "digits", "pos": {"begin": [0, 0], "row": 1, "col": 4, "colPos": [10, 0]}}},
    "title": {"type": "NUI::CText", "content": "得分", "alpha": 1,
              "max": {"pos": [30, 40], "color": 4278190208, "font": "宋体", "fontSize": 16}},
    "frame": {"type": "CNineCutImage", "alpha": 1, "max": {"src": "panel", "pos": [150, 90], "mid": [4, 4, 8, 8]}},
    "anchor": {"alpha": 1, "max": {"pos": [77, 88]}},
    "nowhere": {"type": "CImage", "max": {"src": "back"}}
  }}
})";

// Fixture that registers five picture strips and then parses kScreen. Judging by the expectations
// below, AddStrip takes a name, rows, columns, cell width and cell height: "cards" (2, 3, 20, 30)
// gives the card a 2×3 grid of 20×30 cells. The strips go in before ParseSrcJson so that every
// "src" in the description has a picture behind it.
class UIInfoV2InitTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    // If the base scene could not start, stop here so that no strip is added to a scene that does
    // not exist.
    if (HasFatalFailure()) return;
    AddStrip("back", 1, 1, 120, 60);
    AddStrip("cards", 2, 3, 20, 30);
    AddStrip("btn", 1, 4, 40, 20);
    AddStrip("digits", 1, 10, 10, 16);
    AddStrip("panel", 3, 3, 4, 4);
    // The length leaves out the terminating NUL of the raw string.
    ASSERT_TRUE(info_.ParseSrcJson(kScreen, static_cast<int>(sizeof kScreen - 1)));
    screen_ = info_.GetClassInfoA("Screen");
    ASSERT_TRUE(screen_.IsValid());
  }

  // Looks up a member of "Screen". A missing member is a non-fatal failure, and the caller then
  // gets a static default record so the test can go on. The returned reference points into
  // record_, so it holds only until the next Record call.
  const SInfoV2Base& Record(const char* name) {
    record_ = screen_.GetMember(name);
    EXPECT_TRUE(record_) << name;
    static const SInfoV2Base none;
    return record_ ? *record_ : none;
  }

  CUIInfoV2 info_;
  // Starts empty; SetUp replaces it with the parsed "Screen" class.
  CUIClassInfo screen_{nullptr, nullptr};
  NEngine::UIRecordPtr record_;
};

TEST_F(UIInfoV2InitTest, EveryElementKindIsPlacedAndDressedFromItsRecord) {
  CDxImage back;
  ASSERT_TRUE(info_.InitElementBase(back, Record("back")));
  EXPECT_EQ(back._GetPos(), SPoint(10, 20));
  EXPECT_EQ(back.GetResourceName(), "back");
  EXPECT_EQ(back._GetSize(), SSize(120, 60));

  CIndexImage card;
  ASSERT_TRUE(info_.InitElementBase(card, Record("card")));
  EXPECT_EQ(card._GetPos(), SPoint(150, 20));
  EXPECT_EQ(card.GetRowCount(), 2u);
  EXPECT_EQ(card.GetColumnCount(), 3u);
  EXPECT_EQ(card._GetSize(), SSize(20, 30));

  CButton ok;
  ASSERT_TRUE(info_.InitElementBase(ok, Record("ok")));
  EXPECT_EQ(ok._GetPos(), SPoint(10, 100));
  EXPECT_EQ(ok.GetResourceName(), "btn");
  EXPECT_EQ(ok.GetRowCount(), 1u);
  EXPECT_EQ(ok.GetColumnCount(), 4u);
  EXPECT_EQ(ok._GetSize(), SSize(40, 20));
  EXPECT_EQ(ok.GetBtnType(), CButton::STATE_NORMAL);
  EXPECT_EQ(ok.GetIndexId(), 0);

  CNumberImage score;
  ASSERT_TRUE(info_.InitElementBase(score, Record("score")));
  // The "score" pos is a grid object rather than a point, so the element keeps its default
  // position.
  EXPECT_EQ(score._GetPos(), SPoint(0, 0));  // a grid places nothing
  // The grid has row 1 and col 4, which gives 1 × 4 = 4 slots.
  EXPECT_EQ(score.GetSlotCount(), 4);
  EXPECT_EQ(score.GetAlignment(), 1);
  // Four slots of 10-pixel-wide "digits" cells give a width of 40, and the cell height gives 16.
  EXPECT_EQ(score._GetSize(), SSize(40, 16));
  // 42 has two digits, and ShowNumber is expected to report 2.
  EXPECT_EQ(score.ShowNumber(42), 2);

  CDxText title;
  ASSERT_TRUE(info_.InitElementBase(title, Record("title")));
  EXPECT_EQ(title._GetPos(), SPoint(30, 45));
  EXPECT_EQ(title.GetText(), "得分");
  // 4278190208 is 0xFF000080, and the colour read back keeps only its low 24 bits, 0x000080.
  EXPECT_EQ(title.GetRgb(), 0x000080u);
  ASSERT_NE(title.GetFont(), nullptr);
  D3DXFONT_DESCA desc;
  ASSERT_EQ(title.GetFont()->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, 16);
  EXPECT_STREQ(desc.FaceName, "宋体");

  CNineCutImage frame;
  ASSERT_TRUE(info_.InitElementBase(frame, Record("frame")));
  EXPECT_EQ(frame._GetPos(), SPoint(150, 90));
  // The "panel" strip has 3 × 3 cells of 4 pixels, so the frame's natural size is 12 × 12.
  EXPECT_EQ(frame._GetSize(), SSize(12, 12));
  // The middle box [4, 4, 8, 8] spans 8 − 4 = 4 pixels.
  EXPECT_EQ(frame.GetMidWidth(), 4);

  CDxElement anchor;
  // "anchor" has no type and no picture, and a plain element still accepts it and takes its
  // position.
  EXPECT_TRUE(info_.InitElementBase(anchor, Record("anchor")));
  EXPECT_EQ(anchor._GetPos(), SPoint(77, 88));

  CDxImage nowhere;
  // Pre-placed at (5, 5) so that the (0, 0) below shows that a record without "pos" moves the
  // element rather than leaving it where it was.
  nowhere._SetPos(SPoint(5, 5));
  ASSERT_TRUE(info_.InitElementBase(nowhere, Record("nowhere")));
  EXPECT_EQ(nowhere._GetPos(), SPoint(0, 0));

  NEngine::CCartoonEx cartoon;
  // A cartoon frame name with nothing behind it is still accepted, but it adds no child.
  EXPECT_TRUE(info_.InitCartoonFrame(cartoon, "anything"));
  EXPECT_EQ(cartoon.GetChildCount(), 0u);
}

TEST_F(UIInfoV2InitTest, TheMinSetPlacesTheSameMemberElsewhere) {
  // Resolution 2 reads each member's "min" set instead of "max". For "back" that set places it at
  // [0, 0].
  info_.SetResolution(2);
  CDxImage back;
  ASSERT_TRUE(info_.InitElementBase(back, *info_.GetClassInfoA("Screen").GetMember("back")));
  EXPECT_EQ(back._GetPos(), SPoint(0, 0));
  CButton ok;  // no "min" set: no picture
  // "ok" has only a "max" set, so under resolution 2 it is refused.
  EXPECT_FALSE(info_.InitElementBase(ok, *info_.GetClassInfoA("Screen").GetMember("ok")));
}

// Each member breaks one rule for the kind it is tried as. "files" is empty, so only the strips
// from SetUp exist, and "nothing" names no strip. "overflowingSlots" multiplies to 65536 × 65536 =
// 2^32, which does not fit a 32-bit int. "middleOutside" reaches 13, past the 12-pixel panel.
// "middleInverted" has its left edge at 8, beyond its right edge at 4.
const char kBad[] = R"({"files": [], "Bad": {"member": {
    "noCells": {"type": "CButton", "max": {"src": "btn", "pos": [1, 1]}},
    "manyCells": {"type": "CButton", "col": 257, "max": {"src": "btn", "pos": [1, 1]}},
    "negativeCells": {"type": "CButton", "col": -4, "max": {"src": "btn", "pos": [1, 1]}},
    "missingStrip": {"type": "CButton", "col": 4, "max": {"src": "nothing", "pos": [1, 1]}},
    "zeroRows": {"type": "CIndexImage", "row": 0, "max": {"src": "cards", "pos": [1, 1]}},
    "negativeColumns": {"type": "CIndexImage", "col": -1, "max": {"src": "cards", "pos": [1, 1]}},
    "tooManySlots": {"type": "CIndexImage", "col": 10, "max": {"src": "digits", "pos": {"row": 5, "col": 13}}},
    "negativeSlots": {"type": "CIndexImage", "col": 10, "max": {"src": "digits", "pos": {"row": -2, "col": -3}}},
    "overflowingSlots": {"type": "CIndexImage", "col": 10,
                         "max": {"src": "digits", "pos": {"row": 65536, "col": 65536}}},
    "missingDigits": {"type": "CIndexImage", "col": 10, "max": {"src": "nothing", "pos": {"row": 1, "col": 3}}},
    "hugeFont": {"type": "NUI::CText", "content": "x", "max": {"pos": [1, 1], "fontSize": 100000}},
    "middleOutside": {"type": "CNineCutImage", "max": {"src": "panel", "pos": [1, 1], "mid": [4, 4, 8, 13]}},
    "middleInverted": {"type": "CNineCutImage", "max": {"src": "panel", "pos": [1, 1], "mid": [8, 4, 4, 8]}},
    "middleNegative": {"type": "CNineCutImage", "max": {"src": "panel", "pos": [1, 1], "mid": [-1, 4, 8, 8]}},
    "missingPanel": {"type": "CNineCutImage", "max": {"src": "nothing", "pos": [1, 1], "mid": [0, 0, 0, 0]}}
}}})";

// Which concrete element Init builds for a case.
enum class Kind { kImage, kText, kButton, kNumber, kIndex, kNineCut };

struct RefusalCase {
  const char* className;
  const char* member;
  Kind element;
};

// Initialises a fresh element of that kind placed at (5, 5); whether it was accepted and whether
// it stayed where it was.
bool Init(const CUIInfoV2& info, Kind kind, const SInfoV2Base& record, bool* stayed) {
  // All six kinds are built on every call so that the check after initialising can read each of
  // them; only the one chosen is actually passed in.
  CDxImage image;
  CDxText text;
  CButton button;
  CNumberImage number;
  CIndexImage strip;
  CNineCutImage nine;
  CDxElement* element = nullptr;
  bool accepted = false;
  switch (kind) {
    case Kind::kImage: element = &image; break;
    case Kind::kText: element = &text; break;
    case Kind::kButton: element = &button; break;
    case Kind::kNumber: element = &number; break;
    case Kind::kIndex: element = &strip; break;
    case Kind::kNineCut: element = &nine; break;
  }
  // The element starts at (5, 5) so that any position written by a refused record shows up.
  element->_SetPos(SPoint(5, 5));
  // A second switch passes the concrete object rather than the base pointer, so each call is made
  // with that element's own type.
  switch (kind) {
    case Kind::kImage: accepted = info.InitElementBase(image, record); break;
    case Kind::kText: accepted = info.InitElementBase(text, record); break;
    case Kind::kButton: accepted = info.InitElementBase(button, record); break;
    case Kind::kNumber: accepted = info.InitElementBase(number, record); break;
    case Kind::kIndex: accepted = info.InitElementBase(strip, record); break;
    case Kind::kNineCut: accepted = info.InitElementBase(nine, record); break;
  }
  *stayed = element->_GetPos() == SPoint(5, 5) && text.GetText().empty() && button.GetNode() == nullptr &&
            number.GetSlotCount() == 0 && strip.GetNode() == nullptr && nine.GetChildCount() == 0;
  // The check above also requires every unused element to be empty, so only the chosen one can
  // break it.
  return accepted;
}

TEST_F(UIInfoV2InitTest, RecordsOfTheWrongKindOrOutOfRangeLeaveTheElementUntouched) {
  // Parsing again adds "Bad" alongside "Screen", whose members the wrong-kind cases below still
  // read.
  ASSERT_TRUE(info_.ParseSrcJson(kBad, static_cast<int>(sizeof kBad - 1)));
  // "zeroRows" is tried both as a strip and as a number image, so one record covers two refusals.
  const RefusalCase cases[] = {
      {"Bad", "noCells", Kind::kButton},          {"Bad", "manyCells", Kind::kButton},
      {"Bad", "negativeCells", Kind::kButton},    {"Bad", "missingStrip", Kind::kButton},
      {"Bad", "zeroRows", Kind::kIndex},          {"Bad", "negativeColumns", Kind::kIndex},
      {"Bad", "zeroRows", Kind::kNumber},         {"Bad", "tooManySlots", Kind::kNumber},
      {"Bad", "negativeSlots", Kind::kNumber},    {"Bad", "overflowingSlots", Kind::kNumber},
      {"Bad", "missingDigits", Kind::kNumber},    {"Bad", "hugeFont", Kind::kText},
      {"Bad", "middleOutside", Kind::kNineCut},   {"Bad", "middleInverted", Kind::kNineCut},
      {"Bad", "middleNegative", Kind::kNineCut},  {"Bad", "missingPanel", Kind::kNineCut},
      // Records of another kind than the element needs.
      {"Screen", "title", Kind::kImage},          {"Screen", "back", Kind::kText},
      {"Screen", "back", Kind::kButton},          {"Screen", "back", Kind::kNumber},
      {"Screen", "back", Kind::kIndex},           {"Screen", "ok", Kind::kIndex},
      {"Screen", "card", Kind::kNineCut},         {"Screen", "anchor", Kind::kImage},
      {"Screen", "anchor", Kind::kText},          {"Screen", "card", Kind::kButton},
  };
  for (const RefusalCase& c : cases) {
    // Names the member and the kind's enum number, so that a failure inside the loop can be traced
    // to its case.
    SCOPED_TRACE(std::string(c.className) + "." + c.member + " as kind " + std::to_string(static_cast<int>(c.element)));
    NEngine::UIRecordPtr record = info_.GetClassInfoA(c.className).GetMember(c.member);
    ASSERT_TRUE(record);
    bool stayed = false;
    EXPECT_FALSE(Init(info_, c.element, *record, &stayed));
    EXPECT_TRUE(stayed);
  }
}

// The picture is looked up after the position is written, so a missing "src" still leaves the
// element at the record's "pos" with no node.
TEST_F(UIInfoV2InitTest, AMissingPictureFailsAnImageAfterPlacingIt) {
  const std::string more =
      R"({"files": [], "More": {"member": {"m": {"type": "CImage", "max": {"src": "nothing", "pos": [3, 4]}}}}})";
  ASSERT_TRUE(info_.ParseSrcJson(more.data(), static_cast<int>(more.size())));
  CDxImage image;
  auto record = info_.GetClassInfoA("More").GetMember("m");
  ASSERT_TRUE(record);
  EXPECT_FALSE(info_.InitElementBase(image, *record));
  EXPECT_EQ(image._GetPos(), SPoint(3, 4));
  EXPECT_EQ(image.GetNode(), nullptr);
}

TEST_F(UIInfoV2InitTest, ABuiltScreenDrawsEveryElement) {
  NEngine::CDxContainer board;
  // The board covers the whole back buffer so that every element below falls inside it.
  board._SetSize(SSize(qvtest::kBackWidth, qvtest::kBackHeight));
  CDxImage back;
  CIndexImage card;
  CButton ok;
  CNumberImage score;
  CDxText title;
  CNineCutImage frame;
  ASSERT_TRUE(info_.InitElementBase(back, Record("back")));
  ASSERT_TRUE(info_.InitElementBase(card, Record("card")));
  ASSERT_TRUE(info_.InitElementBase(ok, Record("ok")));
  ASSERT_TRUE(info_.InitElementBase(score, Record("score")));
  ASSERT_TRUE(info_.InitElementBase(title, Record("title")));
  ASSERT_TRUE(info_.InitElementBase(frame, Record("frame")));
  // Slots of 10 × 16 from (60, 125) cover x 60–100 and y 125–141.
  score._SetPos(SPoint(60, 125));  // the grid is the caller's to place
  // The four digits of 2701 fill the four slots from left to right.
  score.ShowNumber(2701);
  card.SetImage(4);
  // By the expectation below, the pressed state shows cell 2 of the four-cell "btn" strip.
  ok.SetImagRc(CButton::STATE_PRESSED);
  // At (150, 90) the frame now spans to (190, 120), so its 4-pixel bottom-right corner covers x
  // 186–190 and y 116–120.
  frame._SetSize(SSize(40, 30));
  title._SetSize(SSize(80, 20));
  for (CDxElement* element : std::initializer_list<CDxElement*>{&back, &card, &ok, &score, &title, &frame})
    board.AddChild(element);
  root_.AddChild(&board);
  // The elements are locals, so the board is detached and emptied straight after drawing and
  // before they go out of scope.
  Draw();
  root_.RemoveChild(&board);
  board.RemoveAllChild();

  // "back" covers (10, 20) to (130, 80), so both (15, 25) and (125, 75) fall inside it.
  EXPECT_EQ(Pixel(15, 25), qvtest::CellColour(0));    // the back picture
  EXPECT_EQ(Pixel(125, 75), qvtest::CellColour(0));
  // The card cell at (150, 20) is 20 × 30, so (160, 30) lies inside it.
  EXPECT_EQ(Pixel(160, 30), qvtest::CellColour(4));   // card cell 4
  // The button's 40 × 20 cell at (10, 100) contains (20, 110).
  EXPECT_EQ(Pixel(20, 110), qvtest::CellColour(2));   // the pressed cell
  // y 133 is inside every slot, and x 65, 75, 85 and 95 each fall in one 10-pixel slot.
  EXPECT_EQ(Pixel(65, 133), qvtest::CellColour(2));  // 2 7 0 1
  EXPECT_EQ(Pixel(75, 133), qvtest::CellColour(7));
  EXPECT_EQ(Pixel(85, 133), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(95, 133), qvtest::CellColour(1));
  EXPECT_EQ(Pixel(151, 91), qvtest::CellColour(0));  // the panel's corners keep their cells
  // (188, 118) lies in the bottom-right corner cell, and (170, 105) lies in the stretched middle.
  EXPECT_EQ(Pixel(188, 118), qvtest::CellColour(8));
  EXPECT_EQ(Pixel(170, 105), qvtest::CellColour(4));  // and its middle stretches
  // The title's 80 × 20 box from (30, 45) lies wholly over "back", so any pixel differing from
  // cell 0 there was drawn by the text.
  int inked = 0;  // the title, drawn over the back picture
  for (int y = 45; y < 65; ++y)
    for (int x = 30; x < 110; ++x) inked += Pixel(x, y) != qvtest::CellColour(0);
  EXPECT_GT(inked, 20);
  // (5, 5) lies outside every element and keeps the white background.
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
}

// The demo's screen, over pictures of the sizes the test bed's content generator draws.
TEST_F(UIInfoV2InitTest, TheDemoScreenDescriptionBuildsOverTheGeneratedPictures) {
  // Registered under the exact names the screen file refers to, with the same cell counts and
  // sizes as those pictures.
  AddStrip("QV\\exitwnd\\ground.png", 1, 1, 360, 200);
  AddStrip("QV\\Common\\btn_ok.png", 1, 4, 80, 30);
  AddStrip("QV\\Common\\btn_five.png", 1, 5, 80, 30);
  AddStrip("QV\\Common\\number.png", 1, 10, 14, 20);
  AddStrip("QV\\userinfo\\Gold.png", 11, 1, 12, 16);
  AddStrip("QV\\Common\\issue.png", 3, 1, 60, 24);
  AddStrip("QV\\Common\\panel.png", 3, 3, 16, 16);
  CUIInfoV2 info;
  ASSERT_TRUE(info.LoadSrcJson(QV_SOURCE_DIR "/demo/testbed/screen.json"));
  // Both resolutions are checked, so both the "max" and the "min" set of each member must build.
  for (NEngine::ScreenMode mode : {1, 2}) {
    SCOPED_TRACE(mode);
    info.SetResolution(mode);
    const CUIClassInfo screen = info.GetClassInfoA("DemoScreen");
    // The loop below reads 12 of the members by name, and this check expects the screen to hold
    // exactly that many.
    ASSERT_EQ(screen.GetMemberCount(), 12u);
    CDxImage ground;
    EXPECT_TRUE(info.InitElementBase(ground, *screen.GetMember("ground")));
    for (const char* name : {"title", "goldLabel", "scoreLabel", "frameText"}) {
      CDxText text;
      EXPECT_TRUE(info.InitElementBase(text, *screen.GetMember(name))) << name;
      EXPECT_FALSE(text.GetText().empty()) << name;
    }
    for (const char* name : {"gold", "score"}) {
      CNumberImage number;
      EXPECT_TRUE(info.InitElementBase(number, *screen.GetMember(name))) << name;
      // Each number needs room for at least five digits in either set.
      EXPECT_GE(number.GetSlotCount(), 5) << name;
    }
    for (const char* name : {"ok", "more"}) {
      CButton button;
      EXPECT_TRUE(info.InitElementBase(button, *screen.GetMember(name))) << name;
      EXPECT_EQ(button._GetSize(), SSize(80, 30)) << name;
    }
    CIndexImage issue;
    EXPECT_TRUE(info.InitElementBase(issue, *screen.GetMember("issue")));
    EXPECT_EQ(issue._GetSize(), SSize(60, 24));
    CNineCutImage frame;
    EXPECT_TRUE(info.InitElementBase(frame, *screen.GetMember("frame")));
    CDxElement anchor;
    EXPECT_TRUE(info.InitElementBase(anchor, *screen.GetMember("anchor")));
    // The anchor sits at (320, 400) in mode 1 and at (240, 300) in mode 2.
    EXPECT_EQ(anchor._GetPos(), mode == 1 ? SPoint(320, 400) : SPoint(240, 300));
  }
}

}  // namespace
