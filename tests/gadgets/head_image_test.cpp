// The face picture: the sheet's cells by spec, the unknown face, a face downloaded from the face
// server (the URL from config.ini in the library's folder) replacing the sheet, user ids that are
// not plain digits refused before they name a file, failed downloads leaving the unknown face,
// the hover frame, and copies.
#include "gadgets/head_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/or_encrypt.h"
#include "gadgets/gadgets_module.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/ini.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/widgets/loading_engine.h"
#include "tests/gadgets/gadget_scene.h"

namespace {

// Cell 10 of the face sheet, the cell the draw check looks at.
constexpr int kFaceCell = 10;

using qvtest::LoadingEngine;

// Collects the sender of each Downing event, so a test can see that progress was reported and by
// which face.
class DowningCounter {
 public:
  NEngine::TResult OnDowning(const NEngine::CObjectEvent<CHeadImage>& e) {
    senders.push_back(e.m_pObject);
    return NEngine::TR_HANDLED;
  }
  std::vector<CHeadImage*> senders;
};

class HeadImageTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The face sheet is 8 rows by 12 columns of 4 x 4 cells, so valid cell numbers run from 0 to
    // 95.
    AddStrip("QV\\userinfo\\faceFrame.png", 1, 1, 56, 56);
    AddStrip("QV\\userinfo\\默认头像.png", 8, 12, 4, 4);
    // Init comes after the strips are registered. The sheet's 8 rows and 12 columns checked later
    // come from them.
    face_.Init(false);
  }
  void TearDown() override {
    // Passing nullptr as the value deletes the web_DownFace key, so the shared config.ini is not
    // left holding the test server's address.
    if (!config_.empty()) WritePrivateProfileStringA("hall_config", "web_DownFace", nullptr, config_.c_str());
    if (!savedDirectory_.empty()) SetCurrentDirectoryA(savedDirectory_.c_str());
    // This engine_ is the LoadingEngine declared below, which hides the base fixture's engine_ of
    // the same name. It goes before the server, and the base TearDown then clears its own.
    engine_.reset();
    server_.reset();
    GadgetSceneTest::TearDown();
  }
  // A face server with three faces, config.ini pointing at it, and a scratch current folder.
  void StartFaceServer() {
    folder_ = qvtest::ScratchFolder();
    // Three faces: 1234 serves JPEG bytes, 404 answers not found, and 77 answers with an HTML
    // content type, which counts as a failed face.
    qvtest::WriteText(folder_ + "/faces.json", R"({"resources": {
        "/Common/UserFace/1234.jpg": {"body": "JPEGDATA", "content_type": "image/jpeg"},
        "/Common/UserFace/404.jpg": {"status": 404, "body": "gone", "content_type": "image/jpeg"},
        "/Common/UserFace/77.jpg": {"body": "<html></html>", "content_type": "text/html"}}})");
    server_ = std::make_unique<qvtest::TestbedServer>("http", std::vector<std::string>{"--resources", folder_ + "/faces.json"});
    ASSERT_GT(server_->port(), 0);
    // The module folder already ends in a backslash, so the file name is appended directly.
    config_ = std::string(NGadgets::GetModuleFolder().c_str()) + "config.ini";
    UseTemplate("/Common/UserFace/%s.jpg");
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    savedDirectory_ = current;
    // Downloaded faces are saved under urlImg in the current folder, so the current folder is
    // switched to the scratch folder here and restored in TearDown.
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    // The LoadingEngine records the path of each picture load and answers with a 64 x 64 green
    // texture, so the JPEG bytes are never decoded.
    engine_ = std::make_unique<LoadingEngine>(system_.get(),
                                              Texture(64, 64, std::vector<uint32_t>(64 * 64, 0x00FF00)), 64, 64);
  }
  // Writes the face server's address followed by `path` (empty: an empty value) as web_DownFace.
  void UseTemplate(const std::string& path) {
    BaseString scrambled;
    std::string pattern = path.empty() ? "" : "http://127.0.0.1:" + std::to_string(server_->port()) + path;
    // The value is stored scrambled by OREncryptData rather than as plain text.
    COREncrypt::OREncryptData(BaseString(pattern.c_str()), scrambled);
    ASSERT_TRUE(WritePrivateProfileStringA("hall_config", "web_DownFace", scrambled.c_str(), config_.c_str()));
  }
  bool Fetch(const char* spec) {
    if (!face_.LoadUrlResource(spec)) return false;
    // LoadUrlResource only starts the download. Success here means the download finished, not that
    // the face was shown.
    return qvtest::PumpUntil([&] { return face_.GetUrlImage().GetDownload().IsFinish(); });
  }
  bool ShowsCell(int cell) {
    return face_.GetFaceSheet()._GetVisiable() && !face_.GetUrlImage()._GetVisiable() &&
           face_.GetFaceSheet().GetIndexId() == cell;
  }

  CHeadImage face_;
  std::string folder_, config_, savedDirectory_;
  std::unique_ptr<qvtest::TestbedServer> server_;
  std::unique_ptr<LoadingEngine> engine_;
};

TEST_F(HeadImageTest, InitShowsTheUnknownFaceUnderAHiddenFrame) {
  ASSERT_EQ(face_.GetChildCount(), 3u);
  EXPECT_EQ(face_.GetChildAt(0), &face_.GetFaceSheet());
  EXPECT_EQ(face_.GetChildAt(1), &face_.GetUrlImage());
  EXPECT_EQ(face_.GetChildAt(2), &face_.GetFrameImage());
  EXPECT_EQ(face_._GetSize(), SSize(50, 50));
  EXPECT_TRUE(ShowsCell(CHeadImage::kUnknownCell));
  EXPECT_EQ(face_.GetFrameImage()._GetPos(), SPoint(-3, -3));
  EXPECT_FALSE(face_.GetFrameImage()._GetVisiable());
  EXPECT_EQ(face_.GetFaceSheet().GetRowCount(), 8u);
  EXPECT_EQ(face_.GetFaceSheet().GetColumnCount(), 12u);
  face_.MouseMoveFace();
  EXPECT_TRUE(face_.GetFrameImage()._GetVisiable());
  face_.MouseLeaveFace();
  EXPECT_FALSE(face_.GetFrameImage()._GetVisiable());
}

TEST_F(HeadImageTest, LocalSpecsShowTheirCellOfTheSheet) {
  struct Case {
    const char* spec;
    int cell;
  } cases[] = {{"i5", 5}, {"I0", 0}, {"iabc", 0}, {"i95", 95}, {"i96", CHeadImage::kUnknownCell},
               {"i-1", CHeadImage::kUnknownCell}, {"i10", kFaceCell}};
  for (const Case& c : cases) {
    EXPECT_TRUE(face_.LoadUrlResource(c.spec)) << c.spec;
    EXPECT_TRUE(ShowsCell(c.cell)) << c.spec << " shows " << face_.GetFaceSheet().GetIndexId();
  }
  // The sheet's cell is drawn: cell 10 sits in row 0, column 10.
  face_._SetPos(SPoint(20, 20));
  root_.AddChild(&face_);
  Draw();
  // Pixel (21, 21) is just inside the face's top-left corner, where the sheet's chosen cell is
  // drawn.
  EXPECT_EQ(Pixel(21, 21), qvtest::CellColour(kFaceCell));
}

TEST_F(HeadImageTest, OtherSpecsAreRefusedAndChangeNothing) {
  ASSERT_TRUE(face_.LoadUrlResource("i7"));
  // A bare number without its prefix is refused too, as are an empty spec and unknown prefixes.
  for (const char* spec : {"", "x12", "7", "#u1"}) {
    EXPECT_FALSE(face_.LoadUrlResource(spec)) << spec;
    EXPECT_TRUE(ShowsCell(7)) << spec;
  }
}






// config.ini in the library's folder is read by every process of this test program, so the
// cases that write it run one after another in one test.
TEST_F(HeadImageTest, FacesFromTheFaceServer) {
  StartFaceServer();
  if (HasFatalFailure()) return;
  DowningCounter downing;  // hooked for the whole test: every download reports progress
  {
    SCOPED_TRACE("a downloaded face replaces the sheet");
    face_.HookEvent("Downing", NEngine::TCallBack(&DowningCounter::OnDowning, &downing));
    ASSERT_TRUE(face_.LoadUrlResource("u1234"));
    // Until the download finishes, the unknown face is shown in place of whatever the sheet showed
    // before.
    EXPECT_TRUE(ShowsCell(CHeadImage::kUnknownCell));  // while the download runs
    ASSERT_TRUE(qvtest::PumpUntil([&] { return face_.GetUrlImage().GetDownload().IsFinish(); }));
    EXPECT_EQ(qvtest::ReadText(folder_ + "/urlImg/1234.jpg"), "JPEGDATA");
    ASSERT_EQ(engine_->loads.size(), 1u);
    // The saved file is loaded through the engine by a backslashed path under urlImg.
    EXPECT_NE(engine_->loads[0].find("urlImg\\1234.jpg"), std::string::npos) << engine_->loads[0];
    EXPECT_TRUE(face_.GetUrlImage()._GetVisiable());
    EXPECT_FALSE(face_.GetFaceSheet()._GetVisiable());
    // The downloaded image takes the face's 50 x 50 size, not the 64 x 64 of the texture.
    EXPECT_EQ(face_.GetUrlImage()._GetSize(), SSize(50, 50));
    ASSERT_FALSE(downing.senders.empty());
    EXPECT_EQ(downing.senders[0], &face_);
    // A local face hides the downloaded one again.
    EXPECT_TRUE(face_.LoadUrlResource("i3"));
    EXPECT_TRUE(ShowsCell(3));
  }
  {
    SCOPED_TRACE("failed downloads leave the unknown face");
    const size_t loads = engine_->loads.size();
    for (const char* spec : {"u404", "U77"}) {
      // Each case starts from a shown cell, so the fall back to the unknown face is visible.
      ASSERT_TRUE(face_.LoadUrlResource("i5"));
      EXPECT_TRUE(Fetch(spec)) << spec;
      EXPECT_TRUE(ShowsCell(CHeadImage::kUnknownCell)) << spec;
    }
    // Neither failure reached the engine: no picture load was made for the 404 or the HTML answer.
    EXPECT_EQ(engine_->loads.size(), loads);
  }
  {
    SCOPED_TRACE("user ids that are not digits are refused before they name a file");
    // Empty ids, path separators, dots, letters, signs, spaces and an id of 21 digits are all
    // refused.
    for (const char* spec : {"u", "u..\\..\\Parlor", "u12/../x", "u12a", "u-5", "u 12", "u123456789012345678901"}) {
      ASSERT_TRUE(face_.LoadUrlResource("i5"));
      EXPECT_FALSE(face_.LoadUrlResource(spec)) << spec;
      EXPECT_TRUE(ShowsCell(CHeadImage::kUnknownCell)) << spec;
    }
    // No download was started: the next one is taken, and none of the ids named a file.
    EXPECT_TRUE(Fetch("u1234"));
    // Neither urlImg nor the folder above it got a file from any refused id.
    for (const char* file : {"/urlImg/12a.jpg", "/urlImg/-5.jpg", "/urlImg/ 12.jpg", "/urlImg/.jpg", "/Parlor.jpg",
                             "/urlImg/123456789012345678901.jpg"})
      EXPECT_FALSE(std::ifstream(folder_ + file).good()) << file;
    // Twenty digits is the longest id accepted, while the 21-digit id above is refused.
    EXPECT_TRUE(CHeadImage::IsFaceId("12345678901234567890"));
    EXPECT_FALSE(CHeadImage::IsFaceId(""));
  }
  {
    SCOPED_TRACE("only the template's first placeholder is filled; the rest is never read as a format");
    // Extra %s, %n and %d after the first placeholder do not stop the download from completing and
    // showing the face.
    UseTemplate("/Common/UserFace/%s.jpg?from=%s%n%d");
    EXPECT_TRUE(Fetch("u1234"));
    EXPECT_TRUE(face_.GetUrlImage()._GetVisiable());
  }
  {
    SCOPED_TRACE("an empty template gives the built-in face folder");
    UseTemplate("");
    EXPECT_STREQ(CHeadImage::FaceUrlTemplate().c_str(), "http://face.qvgame.com/Common/UserFace/%s.jpg");
  }
}

TEST_F(HeadImageTest, ACopyOfASetUpFaceHasItsOwnPictures) {
  ASSERT_TRUE(face_.LoadUrlResource("i9"));
  // The copy builds its own three children, so changing its cell leaves the original's cell at 9.
  CHeadImage copy(face_);
  ASSERT_EQ(copy.GetChildCount(), 3u);
  EXPECT_EQ(copy.GetChildAt(0), &copy.GetFaceSheet());
  EXPECT_EQ(copy.GetFaceSheet().GetIndexId(), 9);
  EXPECT_TRUE(copy.LoadUrlResource("i2"));
  EXPECT_EQ(face_.GetFaceSheet().GetIndexId(), 9);
  CHeadImage assigned;
  // Assigning into a default face gives the same three children and cell as copying does.
  assigned = face_;
  EXPECT_EQ(assigned.GetChildCount(), 3u);
  EXPECT_EQ(assigned.GetFaceSheet().GetIndexId(), 9);
}

}  // namespace
