// The match store: the match kinds and the match groups the hall server sent. The store owns the
// records; the lists only grow and the records go with the store.
#pragma once

#include <cstdint>
#include <vector>

#include "parlor/hall/matches/circus_records.h"

class ICircusToySink;


class CCircusStore {
 public:
  CCircusStore() = default;
  ~CCircusStore();
  CCircusStore(const CCircusStore&) = delete;
  CCircusStore& operator=(const CCircusStore&) = delete;

  // The first kind with that id in list order, or null.
  tagCircusKind* FindKind(uint16_t kindId);
  // A new zeroed kind appended for the caller to fill; null when memory runs out.
  tagCircusKind* NewKind();
  tagGroupInfo* FindGroup(int32_t matchId);
  tagGroupInfo* NewGroup();
  // A copy of the record appended; false for null or a match id already stored.
  bool AddGroup(const tagGroupInfo* group);

  const std::vector<tagCircusKind*>& Kinds() const { return m_arrKinds; }
  const std::vector<tagGroupInfo*>& Groups() const { return m_arrGroups; }

  // The hall's listener, told of each stored kind.
  ICircusToySink* m_pCircusSink = nullptr;

 private:
  std::vector<tagCircusKind*> m_arrKinds;
  std::vector<tagGroupInfo*> m_arrGroups;
};
