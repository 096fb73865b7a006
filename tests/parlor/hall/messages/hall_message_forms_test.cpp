// Every hall message of the test bed's catalogue, valid and in each malformed variant, through
// the hall's dispatch: none ends the lobby, and a wrongly typed value shows the handler's box.
#include "tests/parlor/hall/messages/hall_message_fixture.h"

#include <fstream>

#include "support/content_generator.h"

namespace {

struct HallForm {
  std::string func, variant, box, payload;
};

std::vector<HallForm> ReadForms(const std::string& path) {
  std::vector<HallForm> forms;
  std::ifstream in(path, std::ios::binary);
  std::string meta, payload;
  while (std::getline(in, meta) && std::getline(in, payload)) {
    Json::Value header;
    if (!NEngine::ParseJsonText(meta.data(), meta.size(), header)) break;
    forms.push_back({header["func"].asString(), header["variant"].asString(), header["box"].asString(), payload});
  }
  return forms;
}

class HallMessageForms : public qvtest::HallMessageFixture {};

TEST_F(HallMessageForms, EveryFormPassesTheDispatchAndAWrongTypeShowsItsBox) {
  const std::string path = ::testing::TempDir() + "hall_forms.txt";
  ASSERT_TRUE(qvtest::WriteHallForms(path));
  const std::vector<HallForm> forms = ReadForms(path);
  ASSERT_GT(forms.size(), 100u);
  size_t wrongTypes = 0;
  for (const HallForm& form : forms) {
    const std::string name = form.func + "/" + form.variant;
    boxes.clear();
    HideNotice();
    g_GlobalUnit.m_cbViewMode = 32;  // group updates are read only in the group view
    Receive(form.payload);
    if (form.variant == "valid") {
      EXPECT_TRUE(boxes.empty()) << name << ": " << (boxes.empty() ? "" : boxes.back().text);
      continue;
    }
    if (form.variant != "wrong_type") continue;
    ++wrongTypes;
    ASSERT_FALSE(boxes.empty()) << name;
    EXPECT_EQ(boxes.back().caption, "错误") << name;
    if (form.box[0] == '#') {
      EXPECT_EQ(boxes.back().text, "    网络数据错误，请重新登录错误编号（Error:" + form.box + "）") << name;
      // The JSON library's own box comes first.
      ASSERT_GE(boxes.size(), 2u) << name;
      EXPECT_EQ(boxes[boxes.size() - 2].caption, "Json解析错误-Framework") << name;
    } else {
      EXPECT_EQ(boxes.back().text.find("Error:#"), std::string::npos) << name;
    }
  }
  EXPECT_GE(wrongTypes, 20u);
}

}  // namespace
