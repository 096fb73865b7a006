/*
 * Lays out a fixed-size game panel made of a table picture, two hand pictures, several text lines
 * and three move buttons. InitSampleView adds every one of these members as a child and places it.
 * The Show methods then only change text, pictures or visibility. ShowScores prints the names
 * stored by ShowPlayers, so the game calls ShowPlayers first. PermuteWndMode places the panel for
 * window modes 1 and 2 only.
 */
#include "games/sample/sample_view.h"

namespace {

constexpr float kWidth = 460;
constexpr float kHeight = 300;
constexpr DWORD kInk = 0xFF141414;
// Indexed by move number, 0 to kMoves - 1, in the same order as sample::MoveName.
const char* const kButtonPictures[sample::kMoves] = {"sample\\rock.png", "sample\\paper.png", "sample\\scissors.png"};
const char* const kHandPictures[sample::kMoves] = {"sample\\rock_hand.png", "sample\\paper_hand.png",
                                                   "sample\\scissors_hand.png"};

// Every text line is 16 high and made visible; only the position, width and colour vary.
void PlaceText(NEngine::CDxText& text, float x, float y, float width, DWORD colour = kInk) {
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(width, 16));
  text.SetColor(colour);
  text._SetVisiable(true);
}

}  // namespace

CSampleView::CSampleView() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CSampleView::~CSampleView() = default;

bool CSampleView::InitSampleView() {
  for (NEngine::CDxElement* element : std::initializer_list<NEngine::CDxElement*>{
           &m_imgTable, &m_imgPlayerHand, &m_imgTableHand, &m_txtTitle, &m_txtRound, &m_txtPlayers, &m_txtScore,
           &m_txtOutcome, &m_txtRank, &m_btnMove[0], &m_btnMove[1], &m_btnMove[2]}) {
    AddChild(element);
  }
  m_imgTable.LoadResource("sample\\table.png");
  m_imgTable._SetPos(SPoint(0, 0));
  // The panel's size is fixed at 460 by 300, whatever the table picture's size.
  _SetSize(SSize(kWidth, kHeight));
  PlaceText(m_txtTitle, 20, 10, 420, 0xFF1485C7);
  m_txtTitle.SetTextFmt("%s", "猜拳：每回合点一下石头、布或剪刀");
  PlaceText(m_txtRound, 20, 36, 200);
  PlaceText(m_txtRank, 300, 36, 140);
  PlaceText(m_txtPlayers, 20, 60, 420);
  PlaceText(m_txtScore, 20, 204, 420);
  PlaceText(m_txtOutcome, 20, 226, 420, 0xFFC81414);
  m_imgPlayerHand._SetPos(SPoint(70, 88));
  m_imgTableHand._SetPos(SPoint(290, 88));
  m_imgPlayerHand._SetVisiable(false);
  m_imgTableHand._SetVisiable(false);
  for (int move = 0; move < sample::kMoves; ++move) {
    m_btnMove[move].Init(kButtonPictures[move], 4, NEngine::BTN_RES_HORIZONTAL);
    // The buttons sit 130 apart, at x 60, 190 and 320 on y 254.
    m_btnMove[move]._SetPos(SPoint(60 + 130.0f * move, 254));
  }
  // The buttons start disabled; the game enables them only when a round opens.
  EnableMoves(false);
  _SetEnableMouse(true);
  _SetVisiable(true);
  return true;
}

void* CSampleView::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IGameView) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<IGameView*>(this);
  }
  return nullptr;
}

bool CSampleView::PermuteWndMode(unsigned char mode) {
  // The middle of the stage, below the badge's row in the tall window and higher in the short.
  if (mode == 1) {
    _SetPos(SPoint(300, 200));
  } else if (mode == 2) {
    _SetPos(SPoint(300, 120));
  } else {
    // Any other mode leaves the position unchanged and returns false.
    return false;
  }
  return true;
}

void CSampleView::ShowGameView(bool show) { _SetVisiable(show); }

void CSampleView::SetUserRank(int rank, int count) { m_txtRank.SetTextFmt("排名 %d/%d", rank, count); }

void CSampleView::ShowPlayers(const char* player, const char* table) {
  // The names are kept for ShowScores, which prints them on either side of the scores.
  m_strPlayer = player;
  m_strTable = table;
  // Names come from the server: shown as text, never used as a format.
  m_txtPlayers.SetTextFmt("%s  对  %s", player, table);
}

void CSampleView::ShowRound(int round, int rounds) { m_txtRound.SetTextFmt("第 %d/%d 回合", round, rounds); }

void CSampleView::ShowScores(int player, int table) {
  // Reads the stored names, so they appear only after ShowPlayers has run.
  m_txtScore.SetTextFmt("%s %d : %d %s", m_strPlayer.c_str(), player, table, m_strTable.c_str());
}

void CSampleView::ShowHands(int playerMove, int tableMove) {
  // The hands show only when both moves are in range. A -1 for either hides both, as ShowHands(-1,
  // -1) does at a game's start.
  const bool known = playerMove >= 0 && playerMove < sample::kMoves && tableMove >= 0 && tableMove < sample::kMoves;
  m_imgPlayerHand._SetVisiable(known);
  m_imgTableHand._SetVisiable(known);
  if (!known) return;
  m_imgPlayerHand.LoadResource(kHandPictures[playerMove]);
  m_imgTableHand.LoadResource(kHandPictures[tableMove]);
}

void CSampleView::ShowOutcome(const char* text) { m_txtOutcome.SetTextFmt("%s", text); }

void CSampleView::EnableMoves(bool enable) {
  // Enables or disables all three buttons together; there is no per-move control.
  for (NEngine::CButton& button : m_btnMove) button.SetEnable(enable);
}
