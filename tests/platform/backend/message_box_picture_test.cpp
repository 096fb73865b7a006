/*
 * Tests how MessageBoxPicture lays out a message box from a UTF-8 request: the text is decoded and
 * split into lines no wider than kMaxTextWidth, and the buttons sit in one centred row below the
 * text, where ButtonAt finds them. Request builds every request the tests use. The parameterised
 * cases either name the exact lines expected or, with an empty list, only require the text to wrap
 * across at least two lines without losing a character.
 */
#include "platform/backend/message_box_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvwin::backend::DecodeUtf8Text;
using qvwin::backend::MessageBoxPicture;
using qvwin::backend::MessageBoxRequest;

// Buttons get ids 1, 2, 3 and so on in label order, so defaultId 1 is always the first button;
// with no labels given there is one button.
MessageBoxRequest Request(const std::string& text, std::vector<std::string> labels = {u8"确定"}) {
  MessageBoxRequest request;
  request.title = u8"提示";
  request.text = text;
  int id = 1;
  for (const std::string& label : labels) request.buttons.push_back({id++, label});
  request.defaultId = 1;
  return request;
}

// The name becomes the suffix of the parameterised test's name.
struct WrapCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // empty: the text wraps, every line fits and nothing is lost
};

class MessageBoxPictureWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MessageBoxPictureWrap, LinesFitTheBoxAndKeepEveryCharacter) {
  const WrapCase& c = GetParam();
  MessageBoxPicture picture(Request(c.text));
  ASSERT_TRUE(picture.Ready());
  std::u32string joined;
  for (const std::u32string& line : picture.Lines()) joined += line;
  std::u32string expected;
  // CR and LF are left out because lines hold no break characters; spaces are left out only for
  // wrapped cases, since a break may take the space it falls on. For "第一行\r\n第二行\n" the expected
  // text is "第一行第二行".
  for (char32_t ch : DecodeUtf8Text(c.text))
    if (ch != U'\r' && ch != U'\n' && !(ch == U' ' && c.lines.empty())) expected += ch;
  // Spaces are also stripped from the joined lines here, so the comparison does not depend on
  // which spaces the breaks took.
  if (c.lines.empty()) {
    EXPECT_GE(picture.Lines().size(), 2u);
    std::u32string joinedNoSpaces;
    for (char32_t ch : joined)
      if (ch != U' ') joinedNoSpaces += ch;
    joined = joinedNoSpaces;
  }
  EXPECT_EQ(joined, expected);
  EXPECT_LE(picture.TextArea().w, MessageBoxPicture::kMaxTextWidth);
  if (!c.lines.empty()) {
    std::vector<std::u32string> lines;
    for (const std::string& line : c.lines) lines.push_back(DecodeUtf8Text(line));
    EXPECT_EQ(picture.Lines(), lines);
  }
}

// The lambda names each instance after WrapCase::name, so a failure reads as, for example,
// Cases/MessageBoxPictureWrap.LinesFitTheBoxAndKeepEveryCharacter/Short.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxPictureWrap,
    ::testing::Values(
        WrapCase{"LineBreaks", u8"第一行\r\n第二行\n", {u8"第一行", u8"第二行", ""}},
        WrapCase{"Short", u8"初始化网络失败", {u8"初始化网络失败"}},
        // Wider than a line: wrapped (checked below), nothing lost.
        WrapCase{"ChineseBreaksAnywhere", u8"服务器连接已断开，可能是网络不稳定或者服务器正在维护，请稍后重新登录游戏大厅。", {}},
        WrapCase{"LatinBreaksAtSpaces",
                 "Internet connection error: the update server did not answer in time, please check the "
                 "network settings and try again later.",
                 {}},
        // One word wider than the box (a path): cut inside it rather than running off the box.
        WrapCase{"LongWordBreaksInside",
                 "/home/player/.local/share/qv/downloads/update/Parlor-1.0.0.42-linux-x86_64/resources/"
                 "pictures/hall/background-large.png",
                 {}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxPicture, LatinWordsAreNotCutAcrossLines) {
  const std::string text =
      "Internet connection error: the update server did not answer in time, please check the network settings "
      "and try again later.";
  MessageBoxPicture picture(Request(text));
  ASSERT_TRUE(picture.Ready());
  ASSERT_GT(picture.Lines().size(), 1u);
  // Every break falls on a space, which it takes: the lines joined by spaces are the text.
  std::u32string joined;
  for (const std::u32string& line : picture.Lines()) joined += (joined.empty() ? U"" : U" ") + line;
  EXPECT_EQ(joined, DecodeUtf8Text(text));
}

TEST(MessageBoxPicture, ButtonsAreCentredInARowAndFoundUnderThePointer) {
  MessageBoxPicture picture(Request(u8"是否退出？", {u8"是", u8"否", u8"取消"}));
  ASSERT_TRUE(picture.Ready());
  ASSERT_EQ(picture.ButtonCount(), 3u);
  const auto first = picture.ButtonRect(0), last = picture.ButtonRect(2);
  // The left margin of the first button equals the right margin of the last one, to within a pixel
  // for rounding, so the row is centred.
  EXPECT_NEAR(first.x, picture.Width() - (last.x + last.w), 1);
  for (size_t i = 0; i < 3; ++i) {
    const auto r = picture.ButtonRect(i);
    EXPECT_EQ(r.y, first.y);
    // Buttons must start strictly below the text area's bottom edge and end inside the picture.
    EXPECT_GT(r.y, picture.TextArea().y + picture.TextArea().h);
    EXPECT_LE(r.y + r.h, picture.Height());
    EXPECT_EQ(picture.ButtonAt(r.x + r.w / 2, r.y + r.h / 2), static_cast<int>(i));
  }
  // ButtonAt gives -1 where there is no button: one pixel left of the row, or at a button's x but
  // the caption bar's height.
  EXPECT_EQ(picture.ButtonAt(first.x - 1, first.y), -1);
  EXPECT_EQ(picture.ButtonAt(first.x, picture.CaptionBar().y), -1);
}

}  // namespace
