/*
 * Tests pet_data::ParseFile and pet_data::ReadFile on the bytes the fixture writes. Values are
 * checked in each table, damaged files are refused without touching the output, longer files are
 * read from the front, and uncut speech texts are cut. A final test reads the test bed generator's
 * pet.hdd and refuses each broken variant it lists.
 */
#include "expand/pets/pet_data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "tests/expand/pets/pet_file_fixture.h"
#include "tests/support/content_generator.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes four bytes at the given offset in host byte order. Offset 0 holds the file's stated
// length and offset 4 its header length.
void Put32(Bytes& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

TEST(PetDataFile, AWholeFileIsReadTableByTable) {
  const Bytes bytes = qvtest::PetFileBytes();
  // The fixture writes exactly one whole file, with no trailing bytes.
  ASSERT_EQ(bytes.size(), pet_data::kFileSize);
  auto file = std::make_unique<PetDataFile>();
  ASSERT_TRUE(pet_data::ParseFile(bytes.data(), bytes.size(), file.get()));
  EXPECT_EQ(file->wTouch[0], 3);
  EXPECT_EQ(file->wTouch[3], 6);
  // Table index 4 holds sequence 5, which the fixture makes play animations 5 and 6 in two steps.
  EXPECT_EQ(file->sequences[4].cbSteps, 2);
  EXPECT_EQ(file->sequences[4].cbIndex[0], 5);
  EXPECT_EQ(file->sequences[4].cbIndex[1], 6);
  EXPECT_EQ(file->effects[1].cbPerRow, 3);
  EXPECT_FLOAT_EQ(file->display[5].fValue[3], 70);
  EXPECT_FLOAT_EQ(file->display[5].fValue[10], 40);
  EXPECT_EQ(file->frames[5][25].cbCount, 3);
  EXPECT_EQ(file->frames[5][25].cbHeight, 50);
  // Entry 11 lies in the fixture's kind 1 entries, 10 to 12.
  EXPECT_EQ(file->speeches[2][11].cbKind, 1);
  EXPECT_STREQ(file->speeches[2][11].szText, "p2 k1 e11");
  EXPECT_STREQ(file->speeches[4][PetDataFile::kGreeting].szText, "hello 4");
  EXPECT_EQ(file->wSeatStyle[3][2], 302);
  // The seat table reaches index 7 in both dimensions, and [7][7] is written last, so it shows the
  // whole file was read.
  EXPECT_EQ(file->wSeatStyle[7][7], 707);
}

TEST(PetDataFile, DamagedFilesAreRefusedAndLeaveTheTablesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"a bare header", [](Bytes& b) { b.resize(pet_data::kHeaderSize); }},
      {"short of its last table, stating its true length",
       [](Bytes& b) {
         // The length field is restated to match the shorter file, so only the last table's
         // shortfall can cause the refusal.
         b.resize(b.size() - 2);
         Put32(b, 0, static_cast<uint32_t>(b.size()));
       }},
      {"stating one byte more than it holds", [](Bytes& b) { Put32(b, 0, static_cast<uint32_t>(b.size() + 1)); }},
      {"a header length other than 52", [](Bytes& b) { Put32(b, 4, 53); }},
      {"a sequence of five steps", [](Bytes& b) { Put32(b, qvtest::kPetSequencesAt + 8 * 3, 5); }},
      {"a step count whose low byte alone would pass", [](Bytes& b) { Put32(b, qvtest::kPetSequencesAt, 0x102); }},
      {"a sequence naming animation 23", [](Bytes& b) { b[qvtest::kPetSequencesAt + 4] = 23; }},
      {"an effect with frames but none per row", [](Bytes& b) { b[qvtest::kPetEffectsAt + 1] = 0; }},
      {"an animation with frames but none per row", [](Bytes& b) { b[qvtest::kPetFramesAt + 8 * 100 + 1] = 0; }},
      {"a hit area that is not a number",
       [](Bytes& b) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(b.data() + qvtest::kPetDisplayAt + 8, &nan, sizeof nan);
       }},
      {"larger than any pet file",
       [](Bytes& b) {
         b.resize(pet_data::kMaxFileSize + 1);
         Put32(b, 0, static_cast<uint32_t>(b.size()));
       }},
  };
  for (const Case& c : cases) {
    Bytes bytes = qvtest::PetFileBytes();
    c.damage(bytes);
    auto file = std::make_unique<PetDataFile>();
    // These markers show that a refused parse writes no table at all, not even the ones before the
    // damage.
    file->wTouch[0] = 77;
    file->wSeatStyle[0][0] = 88;
    EXPECT_FALSE(pet_data::ParseFile(bytes.data(), bytes.size(), file.get())) << c.what;
    EXPECT_EQ(file->wTouch[0], 77) << c.what;
    EXPECT_EQ(file->wSeatStyle[0][0], 88) << c.what;
  }
}

TEST(PetDataFile, ALongerFileStatingItsLengthIsReadFromTheFront) {
  Bytes bytes = qvtest::PetFileBytes();
  // The file grows by 100 bytes of 0xEE and its length field states the new size, so only the
  // front of the file is read.
  bytes.resize(bytes.size() + 100, 0xEE);
  Put32(bytes, 0, static_cast<uint32_t>(bytes.size()));
  auto file = std::make_unique<PetDataFile>();
  ASSERT_TRUE(pet_data::ParseFile(bytes.data(), bytes.size(), file.get()));
  EXPECT_EQ(file->wSeatStyle[7][7], 707);
}

TEST(PetDataFile, ASpeechTextWithoutItsEndIsCutInsideItsEntry) {
  Bytes bytes = qvtest::PetFileBytes();
  // Each speech entry is 132 bytes: kind, chance, two padding bytes, then 128 bytes of text. This
  // points at the text of pet 0's entry 11.
  const size_t text = qvtest::kPetSpeechAt + 132 * 11 + 4;
  std::memset(bytes.data() + text, 'x', 128);
  auto file = std::make_unique<PetDataFile>();
  ASSERT_TRUE(pet_data::ParseFile(bytes.data(), bytes.size(), file.get()));
  // With no terminator in its 128 bytes, the text keeps 127 characters, and entry 12 is still read
  // from its own place.
  EXPECT_EQ(std::strlen(file->speeches[0][11].szText), 127u);
  EXPECT_EQ(file->speeches[0][12].cbKind, 1);
}

TEST(PetDataFile, TheFileIsReadFromItsProgramPath) {
  const std::string folder = qvtest::ProgramFolderWithPets(qvtest::PetFileBytes(), "petread");
  auto file = std::make_unique<PetDataFile>();
  EXPECT_TRUE(pet_data::ReadFile((folder + "data\\pet.hdd").c_str(), file.get()));
  EXPECT_FALSE(pet_data::ReadFile((folder + "data\\none.hdd").c_str(), file.get()));
  // A missing file and a null path are both refused.
  EXPECT_FALSE(pet_data::ReadFile(nullptr, file.get()));
}

// The test bed's own writer of the file: its pet.hdd is read, each broken variant refused.
TEST(PetDataFile, TheGeneratorsFileIsReadAndEveryBrokenVariantRefused) {
  const std::string out = qvtest::ProgramFolderWith("", "petgen");
  const Json::Value listing = qvtest::GeneratePetFiles(out);
  ASSERT_TRUE(listing.isObject());
  auto file = std::make_unique<PetDataFile>();
  ASSERT_TRUE(pet_data::ReadFile((out + listing["pet_file"].asString()).c_str(), file.get()));
  // The generator's file has three steps in its first sequence, unlike the fixture's two, so this
  // shows it was read.
  EXPECT_EQ(file->sequences[0].cbSteps, 3);
  EXPECT_EQ(file->speeches[0][0].cbKind, 1);
  EXPECT_GT(std::strlen(file->speeches[5][PetDataFile::kGreeting].szText), 0u);
  // The listing must name at least eight broken variants, and ReadFile must refuse each one.
  ASSERT_GE(listing["variants"].size(), 8u);
  for (const Json::Value& variant : listing["variants"]) {
    EXPECT_FALSE(pet_data::ReadFile((out + variant["file"].asString()).c_str(), file.get()))
        << variant["name"].asString();
  }
}

}  // namespace
