/*
 * Keeps the match kinds and groups as heap records in two vectors, found by a linear scan on their
 * key. AddGroup refuses a duplicate match id, and the destructor deletes every record still
 * listed.
 */
#include "parlor/hall/matches/circus_store.h"

#include "parlor/app/common/owned_list.h"

CCircusStore::~CCircusStore() {
  for (tagCircusKind* kind : m_arrKinds) delete kind;
  for (tagGroupInfo* group : m_arrGroups) delete group;
}

tagCircusKind* CCircusStore::FindKind(uint16_t kindId) {
  for (tagCircusKind* kind : m_arrKinds) {
    if (kind->wKindID == kindId) return kind;
  }
  return nullptr;
}

tagCircusKind* CCircusStore::NewKind() { return AppendNewRecord(m_arrKinds); }

tagGroupInfo* CCircusStore::FindGroup(int32_t matchId) {
  for (tagGroupInfo* group : m_arrGroups) {
    if (group->nMatchID == matchId) return group;
  }
  return nullptr;
}

tagGroupInfo* CCircusStore::NewGroup() { return AppendNewRecord(m_arrGroups); }

bool CCircusStore::AddGroup(const tagGroupInfo* group) {
  // A null record or a match id already stored is refused before anything is appended, so this
  // path never stores two groups with one id.
  if (!group || FindGroup(group->nMatchID)) return false;
  tagGroupInfo* copy = NewGroup();
  if (!copy) return false;
  *copy = *group;
  return true;
}
