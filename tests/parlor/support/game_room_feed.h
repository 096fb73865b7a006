// The test-only feed of the lobby's game-room store: nothing in the suite fills the store, so the
// tests supply kinds, games and rooms the way an outside feed would, through the store's lists,
// and tell the store's listener (the hall's game tree). Also a program folder in the temporary
// folder with ready game modules under games\<stem>\, and the lobby's global state the hall
// tests need.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/net/md5_64.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/idler_store.h"
#include "parlor/rooms/room_view_item.h"

namespace qvtest {

// Kinds go to the store's first list, which the lobby does not read.
constexpr int kKindList = 0;

class GameRoomFeed {
 public:
  explicit GameRoomFeed(CIdlerStore& store) : store_(store) {}

  tagGameKind* AddKind(uint16_t kind, const char* name) {
    auto* record = New<tagGameKind>(kKindList);
    record->wKindID = kind;
    std::strncpy(record->szKindName, name, sizeof record->szKindName - 1);
    if (IIdlerToySink* sink = store_.GetToySink()) sink->InsertGameKind(record);
    return record;
  }
  tagGameItem* AddGame(uint16_t kind, uint16_t game, const char* name, const char* module, uint8_t icon = 1,
                       int32_t online = 0) {
    auto* record = New<tagGameItem>(CIdlerStore::kGameList);
    record->wKindID = kind;
    record->wGameID = game;
    record->cbIconNumber = icon;
    record->lOnlineCount = online;
    std::strncpy(record->szGameName, name, sizeof record->szGameName - 1);
    std::strncpy(record->szModuleName, module, sizeof record->szModuleName - 1);
    if (IIdlerToySink* sink = store_.GetToySink()) sink->InsertGameItem(record);
    return record;
  }
  tagGameRoom* AddRoom(uint16_t kind, uint16_t game, uint16_t room, const char* name, uint16_t shown = 1,
                       uint16_t port = 9000, int32_t online = 0) {
    auto* record = New<tagGameRoom>(CIdlerStore::kRoomList);
    record->wKindID = kind;
    record->wGameID = game;
    record->wRoomID = room;
    record->wShowValue = shown;
    record->wServerPort = port;
    record->lOnlineCount = online;
    std::strncpy(record->szRoomName, name, sizeof record->szRoomName - 1);
    if (IIdlerToySink* sink = store_.GetToySink()) sink->InsertGameRoom(record);
    return record;
  }

 private:
  template <class T>
  T* New(int list) {
    auto* record = static_cast<T*>(CSimpleMemoryManager::Malloc(sizeof(T)));
    std::memset(record, 0, sizeof(T));
    store_.RecordList(list).Add(record);
    return record;
  }
  CIdlerStore& store_;
};

// A program folder of its own for the test, made the lobby's; removed again at the end.
class ProgramFolder {
 public:
  ProgramFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qv-rooms-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::memcpy(saved_, g_GlobalUnit.m_szRootPath, sizeof saved_);
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s/", path_.c_str());
  }
  ~ProgramFolder() {
    std::memcpy(g_GlobalUnit.m_szRootPath, saved_, sizeof saved_);
    std::filesystem::remove_all(path_);
  }
  // Writes games/<folder>/<file> with a few bytes, and lists it in the lobby's games list with
  // its digest (the list names every module file this folder was given, as the operator's does).
  void AddModuleFile(const std::string& folder, const std::string& file, const std::string& content = "module") {
    std::filesystem::create_directories(path_ / "games" / folder);
    std::ofstream(path_ / "games" / folder / file, std::ios::binary) << content;
    MD5_64 digest(content.data(), static_cast<int64_t>(content.size()));
    listed_[file] = digest.toString();
    std::string text = "<games><RELEASE><Info count=\"" + std::to_string(listed_.size()) + "\">";
    for (const auto& [name, md5] : listed_) text += "<SETUP name=\"" + name + "\"><MD5>" + md5 + "</MD5></SETUP>";
    text += "</Info></RELEASE></games>";
    ASSERT_TRUE(g_GlobalUnit.m_GamesXml.LoadText(text));
  }
  // The module's .dll, .mfd and .aud, all present.
  void AddReadyModule(const std::string& stem) {
    for (const char* extension : {".dll", ".mfd", ".aud"}) AddModuleFile(stem, stem + extension);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  char saved_[sizeof g_GlobalUnit.m_szRootPath];
  std::map<std::string, std::string> listed_;
};

// A user entering the open room, as a room's server would tell it: the room's users hold the
// record, and the user list the room took from the chat view lists it. Null when the room has no
// user list.
inline IUserStatus* EnterRoomUser(CRoomViewItem& room, const tagUserData& data) {
  IUserInfoSink* list = room.GetUserInfoSink();
  IUserStatus* user = list ? room.GetUserManager().NewUserStatus(&data) : nullptr;
  if (user) list->InsertItem(user);
  return user;
}

// A games list that lists no module: no module file counts as current until a ProgramFolder
// lists the ones it adds.
inline void LoadEmptyGamesList() {
  ASSERT_TRUE(g_GlobalUnit.m_GamesXml.LoadText("<games><RELEASE><Info count=\"0\"></Info></RELEASE></games>"));
}

}  // namespace qvtest
