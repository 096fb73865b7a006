// The users of a room and the process-wide recycle list of user objects.
#include "parlor/rooms/user_manager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "parlor/app/common/interface_id.h"

namespace {

// The record is zeroed first. strncpy then copies at most size - 1 bytes, so the nickname always
// keeps its final zero, and a longer name is cut.
tagUserData User(int32_t id, const char* nickName = "player") {
  tagUserData data;
  std::memset(&data, 0, sizeof(data));
  data.lUserID = id;
  std::strncpy(data.szNickName, nickName, sizeof(data.szNickName) - 1);
  return data;
}

// These offsets pin the record's byte layout. wTableID and wChairID sit two bytes apart at 288 and
// 290, and the status byte is at 297, three bytes after the figure index.
TEST(UserData, FieldsSitAtTheRoomServersOffsets) {
  EXPECT_EQ(offsetof(tagUserData, szNickName), 68u);
  EXPECT_EQ(offsetof(tagUserData, szUnderWrite), 132u);
  EXPECT_EQ(offsetof(tagUserData, lMoney), 260u);
  EXPECT_EQ(offsetof(tagUserData, lWinCount), 268u);
  EXPECT_EQ(offsetof(tagUserData, lFleeCount), 280u);
  EXPECT_EQ(offsetof(tagUserData, lScoreValue), 284u);
  EXPECT_EQ(offsetof(tagUserData, wTableID), 288u);
  EXPECT_EQ(offsetof(tagUserData, wChairID), 290u);
  EXPECT_EQ(offsetof(tagUserData, cbFigureIndex), 294u);
  EXPECT_EQ(offsetof(tagUserData, cbUserStatus), 297u);
}

// Deleting does not free the user: its type and ID drop to 0 and it joins the recycle list.
// RecycledCount is static and counts that list. The next NewUserStatus hands back the same object,
// refilled from the new record with type 1, and the count returns to 0.
TEST(UserManager, NewUserAfterADeleteReusesTheSameObject) {
  CUserManager manager;
  tagUserData first = User(7, "first");
  IUserStatus* user = manager.NewUserStatus(&first);
  ASSERT_NE(user, nullptr);
  ASSERT_TRUE(manager.DeleteUserStatus(user));
  EXPECT_EQ(user->GetUserType(), 0);
  EXPECT_EQ(user->GetUserID(), 0);
  EXPECT_EQ(CUserManager::RecycledCount(), 1);
  tagUserData second = User(8, "second");
  IUserStatus* again = manager.NewUserStatus(&second);
  EXPECT_EQ(again, user);
  EXPECT_EQ(again->GetUserType(), 1);
  EXPECT_EQ(again->GetUserID(), 8);
  EXPECT_STREQ(again->GetNickName(), "second");
  EXPECT_EQ(CUserManager::RecycledCount(), 0);
}

TEST(UserManager, RecycleListIsSharedByManagersAndEmptiedWhenOneIsDestroyed) {
  tagUserData data = User(1);
  IUserStatus* moved = nullptr;
  {
    CUserManager room1;
    CUserManager room2;
    moved = room1.NewUserStatus(&data);
    room1.DeleteUserStatus(moved);
    EXPECT_EQ(room2.NewUserStatus(&data), moved);
    room2.DeleteUserStatus(moved);
    room2.NewUserStatus(&data);
    room2.NewUserStatus(&data);
    room2.DeleteUserStatus(room2.GetUserAt(0));
    room2.DeleteUserStatus(room2.GetUserAt(0));
    EXPECT_EQ(CUserManager::RecycledCount(), 2);
  }
  EXPECT_EQ(CUserManager::RecycledCount(), 0);
  CUserManager::FreeRecycleList();
}

// Removing index 0 shifts the later users down in order. An index at or past the count gives null.
TEST(UserManager, DeletingTheFirstOfThreeKeepsTheOrder) {
  CUserManager manager;
  tagUserData a = User(1), b = User(2), c = User(3);
  IUserStatus* first = manager.NewUserStatus(&a);
  manager.NewUserStatus(&b);
  manager.NewUserStatus(&c);
  ASSERT_TRUE(manager.DeleteUserStatus(first));
  ASSERT_EQ(manager.GetUserCount(), 2);
  EXPECT_EQ(manager.GetUserAt(0)->GetUserID(), 2);
  EXPECT_EQ(manager.GetUserAt(1)->GetUserID(), 3);
  EXPECT_EQ(manager.GetUserAt(2), nullptr);
}

// DeleteUserStatus returns false for null and for a user this manager does not hold. The user
// stays in room1, still of type 1, and is not recycled.
TEST(UserManager, DeletingAUserOfAnotherListChangesNothing) {
  CUserManager room1;
  CUserManager room2;
  tagUserData a = User(1);
  IUserStatus* user = room1.NewUserStatus(&a);
  EXPECT_FALSE(room2.DeleteUserStatus(user));
  EXPECT_FALSE(room2.DeleteUserStatus(nullptr));
  EXPECT_EQ(room1.GetUserCount(), 1);
  EXPECT_EQ(user->GetUserType(), 1);
}

// Two users may share an ID. FindUserByID returns the earlier one, and an unknown ID gives null.
TEST(UserManager, FindUserByIdReturnsTheFirstAdded) {
  CUserManager manager;
  tagUserData a = User(5, "older"), b = User(5, "newer");
  manager.NewUserStatus(&a);
  manager.NewUserStatus(&b);
  ASSERT_NE(manager.FindUserByID(5), nullptr);
  EXPECT_STREQ(manager.FindUserByID(5)->GetNickName(), "older");
  EXPECT_EQ(manager.FindUserByID(6), nullptr);
}

// The arrival order is first(5), other(7), second(5), third(5). Removing second leaves first as
// the answer. Removing first makes third the answer. "back" joins at the end, so it is found only
// after third is deleted. Once back is deleted too, ID 5 is gone.
TEST(UserManager, FindUserByIdFollowsArrivalOrderAsUsersLeave) {
  CUserManager manager;
  tagUserData a = User(5, "first"), b = User(7, "other"), c = User(5, "second"), d = User(5, "third");
  IUserStatus* first = manager.NewUserStatus(&a);
  manager.NewUserStatus(&b);
  IUserStatus* second = manager.NewUserStatus(&c);
  manager.NewUserStatus(&d);
  ASSERT_TRUE(manager.DeleteUserStatus(second));  // not the first: the answer stays
  EXPECT_STREQ(manager.FindUserByID(5)->GetNickName(), "first");
  ASSERT_TRUE(manager.DeleteUserStatus(first));
  EXPECT_STREQ(manager.FindUserByID(5)->GetNickName(), "third");
  EXPECT_STREQ(manager.FindUserByID(7)->GetNickName(), "other");
  // A user arriving again comes after those still there.
  tagUserData e = User(5, "back");
  manager.NewUserStatus(&e);
  EXPECT_STREQ(manager.FindUserByID(5)->GetNickName(), "third");
  ASSERT_TRUE(manager.DeleteUserStatus(manager.FindUserByID(5)));
  EXPECT_STREQ(manager.FindUserByID(5)->GetNickName(), "back");
  ASSERT_TRUE(manager.DeleteUserStatus(manager.FindUserByID(5)));
  EXPECT_EQ(manager.FindUserByID(5), nullptr);
}

// A null score array is refused and leaves the money at 0. In the six values, 500 is the money and
// 77 the score value. The four middle values 10 + 3 + 1 + 2 sum to the 16 that GetGameCount
// reports. The seat sets status 3, table 5 and chair 2. GetUserOrder returns the figure index 9
// set before the user was added.
TEST(UserManager, ScoresAndSeatsAreWrittenIntoTheRecord) {
  CUserManager manager;
  tagUserData a = User(1);
  a.cbFigureIndex = 9;
  IUserStatus* user = manager.NewUserStatus(&a);
  EXPECT_FALSE(manager.UpdateUserScore(user, nullptr));
  EXPECT_EQ(+user->GetUserData()->lMoney, 0);
  const int32_t values[6] = {500, 10, 3, 1, 2, 77};
  ASSERT_TRUE(manager.UpdateUserScore(user, values));
  EXPECT_EQ(+user->GetUserData()->lMoney, 500);
  EXPECT_EQ(+user->GetUserData()->lScoreValue, 77);
  EXPECT_EQ(user->GetGameCount(), 16);
  const tagUserSeat seat = {3, 5, 2};
  ASSERT_TRUE(manager.UpdateUserStatus(user, &seat));
  EXPECT_EQ(user->GetUserStatus(), 3);
  EXPECT_EQ(+user->GetUserData()->wTableID, 5);
  EXPECT_EQ(+user->GetUserData()->wChairID, 2);
  EXPECT_EQ(user->GetUserOrder(), 9);
}

// The version must match 0x010101 in its top three bytes; the low byte is ignored, so both 0x00
// and 0xFF pass. A change in any higher byte refuses the query. IID_IUnknownEx returns the object
// itself, while asking one interface for the other's ID gives null.
TEST(UserManager, QueryInterfaceChecksIdAndTheThreeHighVersionBytes) {
  CUserManager manager;
  tagUserData a = User(1);
  IUserStatus* user = manager.NewUserStatus(&a);
  struct Version {
    DWORD word;
    bool answers;
  };
  for (const Version& v : {Version{0x01010100, true}, Version{0x010101FF, true}, Version{0x01010000, false},
                           Version{0x01020100, false}, Version{0x02010100, false}}) {
    EXPECT_EQ(manager.QueryInterface(IID_IUserManager, v.word) != nullptr, v.answers) << std::hex << v.word;
    EXPECT_EQ(user->QueryInterface(IID_IUserStatus, v.word) != nullptr, v.answers) << std::hex << v.word;
  }
  EXPECT_EQ(manager.QueryInterface(IID_IUnknownEx, kInterfaceVersion), static_cast<IUserManager*>(&manager));
  EXPECT_EQ(user->QueryInterface(IID_IUnknownEx, kInterfaceVersion), user);
  EXPECT_EQ(manager.QueryInterface(IID_IUserStatus, kInterfaceVersion), nullptr);
  EXPECT_EQ(user->QueryInterface(IID_IUserManager, kInterfaceVersion), nullptr);
}

// The manager is never deleted here, so Release must free it and the user it holds.
TEST(UserManager, ReleaseDestroysTheManagerWithItsUsers) {
  CUserManager* manager = new CUserManager();
  tagUserData a = User(1);
  manager->NewUserStatus(&a);
  EXPECT_TRUE(manager->Release());  // the sanitizer's leak check sees what is left
}

// Flipping the lowest bit of the last byte of Data4 is enough to make two IDs unequal.
TEST(InterfaceId, IdsThatDifferInTheLastByteAreNotEqual) {
  GUID other = IID_IUserManager;
  other.Data4[7] ^= 1;
  EXPECT_TRUE(IsEqualInterface(IID_IUserManager, IID_IUserManager));
  EXPECT_FALSE(IsEqualInterface(IID_IUserManager, other));
}

}  // namespace
