/*
 * Joins every topic's rows into one list, calling each topic function in array order so the rows
 * keep that hook order.
 */
#include "parlor/hall/messages/hall_protocol.h"

std::vector<tagHallBinding> HallBindings() {
  using Topic = std::vector<tagHallBinding> (*)();
  // One entry per topic.
  const Topic topics[] = {&HallLoginBindings};
  std::vector<tagHallBinding> rows;
  for (Topic topic : topics) {
    const std::vector<tagHallBinding> more = topic();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}
