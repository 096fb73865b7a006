// The entry-condition dictionary of the match list and the check of one condition for the
// sign-up component.
#include <cstring>
#include <string>

#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/matches/circus_datum.h"

namespace {

// Condition types: 1 checks money, 4 checks a bag item, and 6 is always met. Any other type is
// never met and its answer text stays empty.
constexpr uint16_t kGold = 1;
constexpr uint16_t kItem = 4;
constexpr uint16_t kAlwaysMet = 6;

// The condition text with every "%s" replaced by the amount, cut to the answer's field. The text
// comes from the server, so it is never used as a format.
void FillAmount(const char* text, size_t size, uint32_t need, char (&out)[512]) {
  const std::string amount = std::to_string(need);
  std::string result;
  const size_t length = strnlen(text, size);
  // A "%" not followed by "s" is copied as it is. Example: "Need %s" with need 2000 gives "Need
  // 2000". Copying stops once the result reaches the field size.
  for (size_t i = 0; i < length && result.size() < sizeof out; ++i) {
    if (text[i] == '%' && i + 1 < length && text[i + 1] == 's') {
      result += amount;
      ++i;
    } else {
      result += text[i];
    }
  }
  // At most 511 bytes are kept, so the terminator always fits in the 512-byte field.
  const size_t kept = result.size() < sizeof out ? result.size() : sizeof out - 1;
  std::memcpy(out, result.data(), kept);
  out[kept] = '\0';
}

}  // namespace

tagEnterFor* CCircusDatum::NewEnterFor() {
  // nothrow gives null instead of an exception when allocation fails; nothing is appended then.
  auto* condition = new (std::nothrow) tagEnterFor;
  if (condition) m_arrEnterFor.push_back(condition);
  return condition;
}

tagEnterFor* CCircusDatum::FindEnterFor(int32_t id) {
  // The first condition with the id wins.
  for (tagEnterFor* condition : m_arrEnterFor) {
    if (condition->nConditionID == id) return condition;
  }
  return nullptr;
}

bool CCircusDatum::CheckEnterFor(int32_t id, int32_t count, tagEnterOption* answer) {
  const tagEnterFor* condition = FindEnterFor(id);
  if (!condition || !answer) return false;
  // The text is cleared first, so a type that writes no text leaves it empty.
  std::memset(answer->szText, 0, sizeof answer->szText);
  bool met = false;
  // The need is the per-unit amount times the count, so an amount of 100 and a count of 3 give
  // 300.
  const uint32_t need = static_cast<uint32_t>(condition->wAmount) * static_cast<uint32_t>(count);
  switch (condition->wType) {
    case kGold:
      met = static_cast<uint32_t>(g_GlobalUnit.m_UserData.nMoney) >= need;
      FillAmount(condition->szContent, sizeof condition->szContent, need, answer->szText);
      break;
    case kItem: {
      CParcelDlg* bag = g_GlobalUnit.m_pParcelDlg;
      // With no bag panel, the condition is not met.
      met = bag && bag->HaveUserItem(condition->wItemID, static_cast<int32_t>(need));
      FillAmount(condition->szContent, sizeof condition->szContent, need, answer->szText);
      break;
    }
    case kAlwaysMet:
      met = true;
      // At most 511 bytes are copied; the memset above supplies the terminator.
      std::memcpy(answer->szText, condition->szContent, strnlen(condition->szContent, sizeof answer->szText - 1));
      break;
    default:
      break;
  }
  // The option is marked optional whenever cbMust is 0, whatever the type.
  answer->cbOptional = condition->cbMust == 0 ? 1 : 0;
  return met;
}

bool CCircusDatum::GetEnterForText(int32_t id, char* out) {
  const tagEnterFor* condition = FindEnterFor(id);
  if (!condition || !out) return false;
  // At most 31 bytes are copied plus a terminator, so out must hold 32.
  const size_t length = strnlen(condition->szDisplay, 31);
  std::memcpy(out, condition->szDisplay, length);
  out[length] = '\0';
  return true;
}

uint16_t CCircusDatum::GetEnterForType(int32_t id) {
  const tagEnterFor* condition = FindEnterFor(id);
  // An unknown id gives 0xFFFF.
  return condition ? condition->wType : 0xFFFF;
}
