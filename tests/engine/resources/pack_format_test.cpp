// The pack readers against packs the test bed writes from the formats alone, and against every
// malformed pack it makes: what it expects refused is refused, nothing is read out of bounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/string_utility.h"
#include "engine/resources/pack_index.h"
#include "engine/resources/pack_record.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/codepage.h"
#include "tests/support/content_generator.h"

namespace {

using namespace NEngine;

class PackFormatTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test reads the same generated folder; the process id
  // in the folder name keeps concurrent test processes from writing into each other's content.
  static void SetUpTestSuite() {
    folder = ::testing::TempDir() + "/pack_format_" + std::to_string(getpid());
    listing = qvtest::GenerateContent(folder, "bad");
  }
  void SetUp() override {
    // Fails each test on its own when generation failed, instead of indexing into a null listing.
    ASSERT_FALSE(listing.isNull()) << "the content generator did not run";
    // Records each message box's text and answers 1 so nothing waits on a user; tests then compare
    // or check the recorded texts.
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      boxes.push_back(text);
      return 1;
    });
  }
  // The handler captures this, so it must be removed before the fixture is destroyed.
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  // Reads the whole file as raw bytes; a missing file yields an empty vector, since the failed
  // stream's iterator equals the end iterator.
  static std::vector<BYTE> Bytes(const std::string& file) {
    std::ifstream in(folder + "/" + file, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }
  // Converts a UTF-8 name from the listing to the ANSI code page through a wide string, the form
  // the pack readers hand names back in.
  static std::string Gbk(const std::string& utf8) {
    return NStringUtility::WStringToString(NStringUtility::StringToWString(BaseString(utf8.c_str()), CP_UTF8), CP_ACP)
        .c_str();
  }

  static std::string folder;
  static Json::Value listing;
  std::vector<std::string> boxes;
};

std::string PackFormatTest::folder;
Json::Value PackFormatTest::listing;

TEST_F(PackFormatTest, ImagePackEntriesReadBackWithFileOffsetsAndPictureSizes) {
  const Json::Value& pack = listing["packs"][0];
  ASSERT_EQ(pack["kind"].asString(), "image");
  std::string base = folder + "/" + pack["file"].asString();
  // Drops the four-character extension: the index readers are given the base name and pick the
  // file by mode.
  base.resize(base.size() - 4);
  SIndexPackData contents;
  // Check runs before Read on the same contents, the order the malformed-pack test also keeps.
  ASSERT_TRUE(CheckIndexPack(kIndexPackImage, base.c_str(), contents));
  ASSERT_TRUE(ReadIndexPack(kIndexPackImage, base.c_str(), contents));
  EXPECT_EQ(contents.m_nRead, pack["size"].asInt());
  ASSERT_EQ(contents.m_Entries.size(), pack["entries"].size());
  for (Json::ArrayIndex i = 0; i < pack["entries"].size(); ++i) {
    const Json::Value& want = pack["entries"][i];
    const SPackEntry& entry = contents.m_Entries[i];
    EXPECT_EQ(std::string(entry.m_szName), Gbk(want["name"].asString()));
    EXPECT_EQ(entry.m_dwOffset, want["offset"].asUInt());
    EXPECT_EQ(entry.m_dwLength, want["length"].asUInt());
    float width = 0, height = 0;
    // The picture bytes are found at the entry's offset inside the read buffer, so this relies on
    // the offset and length checked just above.
    PngHeaderSize(contents.m_pBuffer + entry.m_dwOffset, entry.m_dwLength, &width, &height);
    EXPECT_EQ(width, want["width"].asFloat());
    EXPECT_EQ(height, want["height"].asFloat());
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PackFormatTest, SoundPackReadsWithTheAudExtension) {
  const Json::Value& pack = listing["packs"][1];
  ASSERT_EQ(pack["kind"].asString(), "sound");
  std::string base = folder + "/" + pack["file"].asString();
  base.resize(base.size() - 4);
  SIndexPackData contents;
  ASSERT_TRUE(CheckIndexPack(kIndexPackSound, base.c_str(), contents));
  ASSERT_TRUE(ReadIndexPack(kIndexPackSound, base.c_str(), contents));
  ASSERT_EQ(contents.m_Entries.size(), 2u);
  EXPECT_STREQ(contents.m_Entries[1].m_szName, "NewEmail.mp3");
  // The picture pack of the same name is the .enc beside it, with its own single entry.
  SIndexPackData pictures;
  // The same base name in image mode opens a different file, so the two modes do not share
  // entries.
  ASSERT_TRUE(CheckIndexPack(kIndexPackImage, base.c_str(), pictures));
  ASSERT_TRUE(ReadIndexPack(kIndexPackImage, base.c_str(), pictures));
  ASSERT_EQ(pictures.m_Entries.size(), 1u);
  EXPECT_STREQ(pictures.m_Entries[0].m_szName, "QV\\hall\\pack.png");
}

TEST_F(PackFormatTest, RecordPackGivesPicturesWithTheirRegionsAndSkipsOtherLetters) {
  const Json::Value& pack = listing["packs"][2];
  ASSERT_EQ(pack["kind"].asString(), "record");
  SRecordPackData contents;
  ASSERT_TRUE(ReadRecordPack(contents, (folder + "/" + pack["file"].asString()).c_str()));
  EXPECT_EQ(contents.m_nLength, pack["unpacked_length"].asInt());
  ASSERT_EQ(contents.m_Records.size(), pack["records"].size());
  for (Json::ArrayIndex i = 0; i < pack["records"].size(); ++i) {
    const Json::Value& want = pack["records"][i];
    MfdResData* record = contents.m_Records[i];
    std::string letter = want["letter"].asString();
    // Letters other than k and i leave a null slot, which keeps record indexes aligned with the
    // listing.
    if (letter != "k" && letter != "i") {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_cLetter, letter[0]);
    EXPECT_EQ(std::string(record->m_strName.c_str()), Gbk(want["name"].asString()));
    if (letter != "k") continue;
    // The cast assumes a k record is a MfdJpeg4Data; the letter check above is what ties the two
    // together.
    auto* picture = static_cast<MfdJpeg4Data*>(record);
    EXPECT_EQ(picture->m_dwJpegLength, want["jpeg_length"].asUInt());
    ASSERT_EQ(picture->m_Regions.size(), want["regions"].size());
    // The key order matches the indexes 0 to 7 of m_fValues.
    const char* keys[8] = {"left", "top", "width", "height", "offset_x", "offset_y", "full_width", "full_height"};
    for (Json::ArrayIndex r = 0; r < want["regions"].size(); ++r) {
      EXPECT_EQ(std::string(picture->m_Regions[r].m_strName.c_str()), Gbk(want["regions"][r]["name"].asString()));
      for (int k = 0; k < 8; ++k) EXPECT_EQ(picture->m_Regions[r].m_fValues[k], want["regions"][r][keys[k]].asFloat());
    }
    std::vector<BYTE> plane;
    // The inflated plane must hold one byte per pixel, for example 16 by 12 gives 192.
    EXPECT_TRUE(InflateAlphaPlane(picture->m_pAlpha, picture->m_dwAlphaLength,
                                  want["width"].asUInt() * want["height"].asUInt(), plane));
  }
}

// Every malformed pack: refused ones fail to read; the others read within their bytes (the
// sanitizers watch for any access outside them).
TEST_F(PackFormatTest, MalformedPacksAreRefusedOrBoundedAsListed) {
  // Guards against an empty or short list, which would let this test pass without checking
  // anything.
  ASSERT_GE(listing["malformed"].size(), 40u);
  for (const Json::Value& fault : listing["malformed"]) {
    std::string file = fault["file"].asString();
    std::string expect = fault["expect"].asString();
    // The last four characters pick the reader: ".mfd" goes to the record parser, ".aud" to sound,
    // anything else to image.
    std::string extension = file.substr(file.size() - 4);
    SCOPED_TRACE(fault["name"].asString() + ": " + fault["description"].asString());
    std::vector<BYTE> bytes = Bytes(file);
    bool read = false;
    if (extension == ".mfd") {
      SRecordPackData contents;
      read = ParseRecordFile(contents, bytes.data(), bytes.size());
      for (MfdResData* record : contents.m_Records) {
        if (record == nullptr || record->m_cLetter != 'k') continue;
        auto* picture = static_cast<MfdJpeg4Data*>(record);
        std::vector<BYTE> plane;
        // Even from a malformed record the plane must come out at exactly 16 by 12, 192 bytes.
        InflateAlphaPlane(picture->m_pAlpha, picture->m_dwAlphaLength, 16 * 12, plane);
        EXPECT_EQ(plane.size(), 16u * 12u);
      }
    } else {
      std::string base = folder + "/" + file.substr(0, file.size() - 4);
      int mode = extension == ".aud" ? kIndexPackSound : kIndexPackImage;
      SIndexPackData contents;
      // Read runs only when Check passes, yet any entries left behind are still bounds-checked
      // below.
      read = CheckIndexPack(mode, base.c_str(), contents) && ReadIndexPack(mode, base.c_str(), contents);
      for (const SPackEntry& entry : contents.m_Entries) {
        // Widening to 64 bits keeps offset plus length from wrapping, as 0xFFFFFFF0 plus 0x20
        // would in 32 bits.
        EXPECT_LE(static_cast<uint64_t>(entry.m_dwOffset) + entry.m_dwLength, bytes.size());
        // The name must end before its array does.
        EXPECT_LT(std::char_traits<char>::length(entry.m_szName), sizeof(entry.m_szName));
      }
    }
    // Any other expectation is checked only by the bounds tests above.
    if (expect == "refused") {
      EXPECT_FALSE(read);
    } else if (expect == "accepted") {
      EXPECT_TRUE(read);
    }
  }
}

TEST_F(PackFormatTest, IndexHeaderIsAcceptedByItsSizeOrByATableRightAfterIt) {
  // count 0, total, base, index
  auto header = [](DWORD total, DWORD index) {
    // Only the low byte of total is set, at offset 8, and of index at offset 16; every other byte
    // stays zero.
    std::vector<BYTE> bytes(20, 0);
    bytes[8] = static_cast<BYTE>(total);
    bytes[16] = static_cast<BYTE>(index);
    return bytes;
  };
  std::vector<SPackEntry> entries;
  bool old = false;
  // a has its index at 20, its own size; b is 24 bytes with the index at 24, right after the
  // header; c points to 40 in a 20-byte buffer.
  std::vector<BYTE> a = header(99, 20), b = header(24, 24), c = header(99, 40);
  b.resize(24);
  EXPECT_TRUE(ParseIndexPack(a.data(), 20, entries, &old));
  EXPECT_TRUE(ParseIndexPack(b.data(), 24, entries, &old));
  EXPECT_FALSE(ParseIndexPack(c.data(), 20, entries, &old));
  // The old flag has ended up true after these three calls.
  EXPECT_TRUE(old);
}

}  // namespace
