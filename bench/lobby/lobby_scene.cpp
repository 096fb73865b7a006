/*
 * Builds the lobby's texts once in the constructor and lays them out as three clipped panels on
 * each Frame call. Frame clears and refills the same panels_, and its labels point into the member
 * string vectors, so the returned panels and pointers stay valid only while the Scene lives and
 * change on the next call. Alphabet reads bytes of 0x80 and above as the first byte of a two-byte
 * character.
 */
#include "bench/lobby/lobby_scene.h"

#include <set>

namespace qvbench::lobby {

namespace {

const char* const kRoomKinds[] = {"新手房 Beginners", "高手房 Masters", "比赛房 Matches", "好友房 Friends"};
const char* const kSayings[] = {"hello everyone 大家好", "who plays 斗地主 tonight?", "gg well played",
                                "来一局升级吧 one more round", "brb 5 min"};
const char* const kGames[] = {"斗地主 Landlord", "升级 Upgrade", "麻将 Mahjong", "五子棋 Gomoku", "象棋 Chess"};

}  // namespace

Scene::Scene() {
  for (int i = 0; i < kRooms; ++i) {
    rooms_.push_back(std::string(kRoomKinds[i % 4]) + " " + std::to_string(i + 1));
    // Room 8 gets 8 * 7 % 50 = 6, so "6/50".
    counts_.push_back(std::to_string(i * 7 % 50) + "/50");
  }
  for (int i = 0; i < kChatLines; ++i)
    chat_.push_back("Player" + std::to_string(i % 97) + ": " + kSayings[i % 5]);
  for (int i = 0; i < kTreeNodes; ++i) nodes_.push_back(std::string(kGames[i % 5]) + " " + std::to_string(i));
  panels_.resize(3);
  panels_[0].clip = RECT{0, 0, 500, kHeight};
  panels_[1].clip = RECT{500, 0, kWidth, 400};
  panels_[2].clip = RECT{500, 400, kWidth, kHeight};
}

const std::vector<Panel>& Scene::Frame(int frame) {
  Panel& rooms = panels_[0];
  rooms.icons.clear();
  rooms.labels.clear();
  for (int i = 0; i < kRooms; ++i) {
    const int y = i * kRow;
    // i % 256 keeps the cell within the atlas's 16 x 16 grid.
    rooms.icons.push_back({4, y + 1, i % 256});
    rooms.labels.push_back({24, y + 3, 380, &rooms_[static_cast<size_t>(i)], 0xFF000000u});
    rooms.labels.push_back({400, y + 3, 496, &counts_[static_cast<size_t>(i)], 0xFF202080u});
  }
  Panel& chat = panels_[1];
  chat.icons.clear();
  chat.labels.clear();
  // 400 / 18 + 1 = 23 rows: 22 whole ones and a last one cut by the panel's clip.
  const int shown = 400 / kRow + 1;
  for (int i = 0; i < shown; ++i) {
    const size_t line = static_cast<size_t>(kChatLines - shown + i + frame) % chat_.size();
    chat.labels.push_back({504, i * kRow + 3, kWidth - 4, &chat_[line], 0xFF000000u});
  }
  Panel& tree = panels_[2];
  tree.icons.clear();
  tree.labels.clear();
  for (int i = 0; i < kTreeNodes; ++i) {
    // Every fifth node is at depth 0 and gets toggle cell 251; the rest sit 16 pixels in with cell
    // 250.
    const int y = 400 + i * kRow, depth = i % 5 == 0 ? 0 : 1;
    tree.icons.push_back({504 + depth * 16, y + 1, 250 + (i % 5 == 0)});
    tree.icons.push_back({522 + depth * 16, y + 1, 10 + i % 5});
    tree.labels.push_back({542 + depth * 16, y + 3, kWidth - 4, &nodes_[static_cast<size_t>(i)], 0xFF000000u});
  }
  return panels_;
}

std::string Scene::Alphabet() const {
  std::set<std::string> characters;
  for (const auto* texts : {&rooms_, &counts_, &chat_, &nodes_})
    for (const std::string& text : *texts)
      for (size_t at = 0; at < text.size();) {
        const size_t bytes = static_cast<unsigned char>(text[at]) < 0x80 ? 1 : 2;
        characters.insert(text.substr(at, bytes));
        at += bytes;
      }
  std::string alphabet;
  // The set keeps characters in byte order, so the alphabet comes out sorted and without repeats.
  for (const std::string& c : characters) alphabet += c;
  return alphabet;
}

}  // namespace qvbench::lobby
