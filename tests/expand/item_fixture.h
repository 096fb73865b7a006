// A program folder with a small item descriptions file for the windows' tests: one item of each
// type, a gift pack with a level limit and one item that may not be traded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace qvtest {

// GBK text of the item file: ids 101 to 104 of types 1 to 4, a gift pack 110 opening at level
// 10, and item 120 that is not offered on the exchange.
inline std::string ItemFileText() {
  auto item = [](int id, int type, int level, int shop, int price, const char* name) {
    return "<Item ID=\"" + std::to_string(id) + "\"><Name>" + name + "</Name><Type>" + std::to_string(type) +
           "</Type><Describe>desc" + std::to_string(id) + "</Describe><IsShoping>" + std::to_string(shop) +
           "</IsShoping><ImageIndex>" + std::to_string(id % 10) +
           "</ImageIndex><IsPileing>1</IsPileing><MaxPileCount>9999999999</MaxPileCount><ColorType>2</ColorType>"
           "<AvailTime>0</AvailTime><LevelLimited>" +
           std::to_string(level) + "</LevelLimited><Useinfo>[[101,2]]</Useinfo><Price>" + std::to_string(price) +
           "</Price></Item>";
  };
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Items><Count num=\"99\">" + item(101, 1, 0, 1, 100, "gold") +
         item(102, 2, 0, 1, 500, "ticket") + item(103, 3, 0, 1, 50, "pack") + item(104, 4, 0, 1, 20, "bag") +
         item(110, 3, 10, 1, 300, "giftpack") + item(120, 2, 0, 0, 70, "bound") + "</Count></Items>";
}

// A fresh folder under the test temporary folder, ending in a slash, with data/desc.enc holding
// the text.
inline std::string ProgramFolderWith(const std::string& descText, const std::string& name) {
  // One folder a process: CTest runs the tests of one fixture side by side.
  const std::string folder = ::testing::TempDir() + "qvexpand_" + name + "_" + std::to_string(getpid()) + "/";
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "data'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ofstream(folder + "data/desc.enc", std::ios::binary) << descText;
  return folder;
}

}  // namespace qvtest
