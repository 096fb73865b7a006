/*
 * Finds one member record by name in the class's table; null for an unknown class.
 */
#include "engine/widgets/ui_class_info.h"

namespace NEngine {

UIRecordPtr CUIClassInfo::GetMember(const char* name) const {
  if (!m_pMembers) return nullptr;
  auto found = m_pMembers->find(BaseString(name));
  return found == m_pMembers->end() ? nullptr : found->second;
}

}  // namespace NEngine
