/*
 * Builds one player's panel and shows a player in it. Layout adds the board, face, five texts and
 * level badge as children, each at its item's position in the current layout table. Fill only
 * rewrites the members' contents, so nothing it sets is drawn until Layout has added the members.
 * BoundedText keeps a name within its byte limit without splitting a two-byte character.
 */
#include "gadgets/begin/information.h"

#include <string>

#include "engine/base/string_utility.h"
#include "gadgets/begin/layout_reader.h"

CInformation::CInformation() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

// Detaches the member children first, so the container lists none of them while they are
// destroyed.
CInformation::~CInformation() { RemoveAllChild(); }

void CInformation::Layout() {
  const tagLayoutItem board = CLayoutReader::FindItem("InstanceID_211");
  AddChild(&m_Board);
  m_Board._SetPos(board.position);
  m_Board.LoadResource(kBoardPicture);
  m_Board.SetCliperRect(board.cutRect);

  AddChild(&m_Face);
  m_Face._SetPos(CLayoutReader::FindItem("InstanceID_212").position);
  m_Face.Init(true);

  AddText(m_Name, "InstanceID_213");
  AddText(m_RankLabel, "InstanceID_215");
  AddText(m_ScoreLabel, "InstanceID_216");
  AddText(m_Rank, "InstanceID_218");
  AddText(m_Score, "InstanceID_219");

  AddChild(&m_Level);
  m_Level._SetPos(CLayoutReader::FindItem("InstanceID_286").position);
  m_Level.Init(true);
}

// The layout's font is not applied: the texts keep the text element's default.
void CInformation::AddText(NEngine::CDxText& text, const char* id) {
  const tagLayoutItem item = CLayoutReader::FindItem(id);
  AddChild(&text);
  text._SetPos(item.position);
  text.SetColor(item.textColour);
  text.SetText(item.content);
}

void CInformation::Fill(const BeginAnimInfo& player) {
  m_Name.SetText(BoundedText(player.name, kMaxNameBytes));
  m_Face.LoadUrlResource(player.face);
  m_Level.SetLevel(player.level);
  m_Score.SetText(NEngine::NStringUtility::ToString(player.score, 0, ' '));
  m_Rank.SetText(NEngine::NStringUtility::ToString(player.rank, 0, ' '));
}

BaseString CInformation::BoundedText(const BaseString& text, size_t limit) {
  // A text within the limit comes back whole.
  if (text.length() <= limit) return text;
  size_t end = 0;
  while (end < limit) {
    const unsigned char byte = static_cast<unsigned char>(text[end]);
    // A GBK lead byte and its trail go together.
    const size_t step = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
    // Example with limit 32: 31 single bytes followed by a lead byte at index 31 give step 2, and
    // 33 exceeds 32, so the text is cut to 31 bytes.
    if (end + step > limit) break;
    end += step;
  }
  // Copies only the first end bytes into a new string.
  return BaseString(std::string(text.c_str(), end).c_str());
}
