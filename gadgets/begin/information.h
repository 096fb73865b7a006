// One player's panel of the match-start animation: a board, the face, the name, the level badge,
// and the rank and score with their labels, each placed from the layout (same in both screen
// sizes). The labels and the name's placeholder are the layout's texts until the first fill.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "gadgets/begin/begin_anim_info.h"
#include "gadgets/head_image.h"
#include "gadgets/level.h"

class CInformation : public NEngine::CDxContainer {
 public:
  // The longest name shown, in bytes; a longer one is cut at a whole character.
  static constexpr size_t kMaxNameBytes = 32;
  static constexpr const char* kBoardPicture = "circus\\common\\begin\\玩家资料板子.png";

  CInformation();
  ~CInformation() override;
  // The panel's children are its own members: a copy would list the source's.
  CInformation(const CInformation&) = delete;
  CInformation& operator=(const CInformation&) = delete;

  // Adds and sets up the members from the layout's panel items.
  void Layout();
  // Shows one player.
  void Fill(const BeginAnimInfo& player);

  NEngine::CDxImage& GetBoard() { return m_Board; }
  CHeadImage& GetFace() { return m_Face; }
  NEngine::CDxText& GetName() { return m_Name; }
  NEngine::CDxText& GetRankLabel() { return m_RankLabel; }
  NEngine::CDxText& GetScoreLabel() { return m_ScoreLabel; }
  NEngine::CDxText& GetRank() { return m_Rank; }
  NEngine::CDxText& GetScore() { return m_Score; }
  CLevel& GetLevel() { return m_Level; }

  // The text cut to at most `limit` bytes, never inside a two-byte character.
  static BaseString BoundedText(const BaseString& text, size_t limit);

 private:
  void AddText(NEngine::CDxText& text, const char* id);

  NEngine::CDxImage m_Board;
  CHeadImage m_Face;
  NEngine::CDxText m_Name;
  NEngine::CDxText m_RankLabel;
  NEngine::CDxText m_ScoreLabel;
  NEngine::CDxText m_Rank;
  NEngine::CDxText m_Score;
  CLevel m_Level;
};
