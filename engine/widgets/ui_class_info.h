// The tables of a user-interface description and the view of one class in them.
//
// A class table maps class names to member tables; a member table maps member names to records.
// Both are ordered by the bytes of the names (case included), as the description's own keys are.
// Member tables live as long as the description that holds them, and a later description only
// adds to them, so a class view stays valid while its description lives.
#pragma once

#include <map>
#include <memory>

#include "engine/base/base_string.h"
#include "engine/widgets/ui_info_records.h"

namespace NEngine {

typedef std::shared_ptr<const SInfoV2Base> UIRecordPtr;
typedef std::map<BaseString, UIRecordPtr> UIMemberTable;
typedef std::map<BaseString, UIMemberTable> UIClassTable;

class CUIInfoV2;

class CUIClassInfo {
 public:
  // members is null for a class the description does not hold.
  CUIClassInfo(const UIMemberTable* members, const CUIInfoV2* info) : m_pMembers(members), m_pInfo(info) {}

  // Whether the description holds the class.
  bool IsValid() const { return m_pMembers != nullptr; }
  const UIMemberTable* GetMembers() const { return m_pMembers; }
  const CUIInfoV2* GetInfo() const { return m_pInfo; }
  size_t GetMemberCount() const { return m_pMembers ? m_pMembers->size() : 0; }

  // The record of the named member, or null. The record lives as long as a holder of it: a
  // description, or the pointer returned here when a later description replaces the name.
  UIRecordPtr GetMember(const char* name) const;
  // The record when it is of kind T (a record of an extension of T counts), else null.
  template <class T>
  std::shared_ptr<const T> GetMemberAs(const char* name) const {
    return std::dynamic_pointer_cast<const T>(GetMember(name));
  }

 private:
  const UIMemberTable* m_pMembers;
  const CUIInfoV2* m_pInfo;
};

}  // namespace NEngine
