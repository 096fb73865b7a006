/*
 * Turns the text after the command line's first '/' into a JSON array, then reads it by index.
 * Values [0] to [13] and [17] go into the record; the rest go into g_GlobalUnit, with the version
 * check run between the two. Every check failure throws, either a Refused naming the reason or a
 * Json exception for a wrong type. Both are caught in ReadCircusParam, which logs the reason and
 * returns false. On failure, the record and the global state may already be partly filled.
 */
#include "tourney/app/circus_param.h"

#include <cctype>
#include <cstring>

#include <json/value.h>

#include "engine/net/json_text.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"
#include "tourney/app/version_check.h"

namespace {

// A refusal that needs no box of its own: the match hall just does not start.
struct Refused {
  // Points at a static text, so the pointer stays valid after the throw.
  const char* why;
};

class ValueReader {
 public:
  explicit ValueReader(const Json::Value& values) : m_Values(values) {}

  // The JSON library's conversions throw Json::LogicError for a value of the wrong type or range,
  // and asUInt refuses negative numbers. Each such error reaches the Json::Exception handler.
  int32_t Int(unsigned index) const { return At(index).asInt(); }
  uint32_t UInt(unsigned index) const { return At(index).asUInt(); }
  int64_t Int64(unsigned index) const { return At(index).asInt64(); }

  // A negative port or one above 65535 is refused. For example, 70000 is refused and 8080 passes.
  // Zero passes here; IsValid refuses it only for the link and game ports.
  uint16_t Port(unsigned index) const {
    const int32_t port = Int(index);
    if (port < 0 || port > 0xFFFF) throw Refused{"port out of range"};
    return static_cast<uint16_t>(port);
  }

  // The text must be a JSON string and fit the field with its zero; no byte of it is lost.
  void Text(unsigned index, char* out, size_t size) const {
    const Json::Value& value = At(index);
    if (!value.isString()) throw Json::LogicError("Value is not convertible to string.");
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    const size_t length = static_cast<size_t>(end - begin);
    // A JSON string may hold an escaped zero, which would silently shorten the copy, so such text
    // is refused like text too long for the field. For example, the 32-byte account field takes at
    // most 31 bytes.
    if (std::memchr(begin, '\0', length) || !tourney::CopyWhole(out, size, begin)) throw Refused{"text too long"};
  }
  template <size_t N>
  void Text(unsigned index, char (&out)[N]) const {
    Text(index, out, N);
  }

 private:
  // The caller has already checked that the array holds at least 29 values, so indices 0 to 28
  // always exist.
  const Json::Value& At(unsigned index) const { return m_Values[index]; }
  const Json::Value& m_Values;
};

bool IsLinkToken(const char* token) {
  // Exactly 32 characters, each a hexadecimal digit. The byte is widened as unsigned so that bytes
  // above 0x7F never reach isxdigit as negative values.
  if (std::strlen(token) != 32) return false;
  for (const char* c = token; *c; ++c) {
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

void ReadRecord(const ValueReader& values, tagCircusParam& param) {
  // The narrowing casts keep only the low bits. For example, 257 becomes gender 1.
  param.cbGender = static_cast<uint8_t>(values.Int(0));
  param.cbReserved = static_cast<uint8_t>(values.Int(1));
  param.wKindValue = static_cast<uint16_t>(values.Int(2));
  param.wLinkPort = values.Port(3);
  param.wGamePort = values.Port(4);
  param.wKindID = static_cast<uint16_t>(values.Int(5));
  param.lItemSerial = values.Int64(6);
  param.wConnectCode = static_cast<uint16_t>(values.Int(7));
  param.nLevel = static_cast<int32_t>(values.UInt(8));
  param.dwLinkAddr = values.UInt(9);
  values.Text(10, param.szGameHost);
  values.Text(11, param.szAccount);
  values.Text(12, param.szLoginToken);
  values.Text(13, param.szGameName);
  values.Text(17, param.szFaceSpec);
  // The game name is needed in the global state before the version check and the game library path
  // use it.
  if (!tourney::CopyWhole(g_GlobalUnit.m_szGameName, param.szGameName)) throw Refused{"game name"};
}

void ReadGlobalValues(const ValueReader& values) {
  CGlobalUnit& unit = g_GlobalUnit;
  const int32_t mode = values.Int(14);
  // Only 1 selects the normal mode; every other number selects the small one.
  unit.m_cbStartWndMode = mode == 1 ? 1 : 2;
  unit.m_dwWndMode = unit.m_cbStartWndMode;
  values.Text(15, unit.m_szMatchName);
  char token[CGlobalUnit::kTokenSize];
  values.Text(16, token);
  // The token is checked before it is stored, so a refused token never reaches m_szLinkToken.
  if (!IsLinkToken(token)) throw Refused{"link token"};
  tourney::CopyWhole(unit.m_szLinkToken, token);
  char configAddress[CGlobalUnit::kTextSize];
  values.Text(18, configAddress);
  unit.m_nExperience = static_cast<int32_t>(values.UInt(19));
  unit.m_nLevelSpan = static_cast<int32_t>(values.UInt(20));
  values.Text(21, unit.m_szFieldHost);
  unit.m_wFieldPort = values.Port(22);
  unit.m_nMatchID = values.Int(23);
  values.Int(24);
  values.Text(25, unit.m_szNickName);
  unit.m_nMoney = static_cast<int32_t>(values.UInt(26));
  unit.m_nQVGold = static_cast<int32_t>(values.UInt(27));
  values.Text(28, unit.m_szCaption);
}

bool IsValid(const tagCircusParam& param) {
  // The record's required values: three non-empty texts and five non-zero numbers.
  return param.szAccount[0] && param.szLoginToken[0] && param.szGameName[0] && param.wKindValue && param.wLinkPort &&
         param.wGamePort && param.wKindID && param.dwLinkAddr;
}

}  // namespace

bool ReadCircusParam(const char* commandLine, tagCircusParam& param) {
  // Whatever refuses the command line says why in the log: the match hall then ends without a
  // window, so the log is all a player or a starter can read.
  try {
    // Only the first '/' counts, so later slashes in the JSON text are left alone.
    const char* slash = commandLine ? std::strchr(commandLine, '/') : nullptr;
    if (!slash) throw Refused{"no '/' before the values"};
    Json::Value values;
    if (!NEngine::ParseJsonText(slash + 1, std::strlen(slash + 1), values) || !values.isArray()) {
      throw Refused{"the values are not a JSON array"};
    }
    // Values past those read are a newer lobby's and are left alone.
    if (values.size() < kCircusParamCount) {
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "命令行无效: %u values, at least %u needed",
                              values.size(), kCircusParamCount);
      return false;
    }
    const ValueReader reader(values);
    ReadRecord(reader, param);
    // A version mismatch is refused before any of the global values [14] to [28] are written.
    if (!CheckCircusVersion()) throw Refused{"the versions of Tourney.exe and Parlor.exe differ"};
    ReadGlobalValues(reader);
    if (!IsValid(param)) throw Refused{"a required value is empty or 0"};
    return true;
  } catch (const Refused& refusal) {
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "命令行无效: %s", refusal.why);
  } catch (const Json::Exception& error) {
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "命令行无效: a value of the wrong type (%s)", error.what());
    // A wrong type also gets the JSON library's error box, because the window never appears to
    // show it.
    NEngine::ShowJsonTypeError("ReadCircusParam", error.what(), __FILE__, __LINE__);
  }
  return false;
}
