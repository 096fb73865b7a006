/*
 * Reads a JSON user-interface description into two class tables, one built from each member's
 * "max" value set and one from its "min". Every top-level key but "files" is a class whose
 * "member" object or array lists members; the member's "type" picks the record kind, and its
 * alpha, row, column and content go into both records. The small readers turn out-of-range or
 * wrongly typed numbers into 0 or clamped values rather than failing. Counts past
 * UIDescriptionBounds throw UIDescriptionLimit, and a name read again replaces the earlier record.
 */
#include "engine/widgets/ui_info_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace NEngine {

namespace {

// Whole numbers take their low 32 bits, reals are cut toward zero, true and false give 1 and 0;
// anything else, and a real beyond 32 bits, gives 0.
int32_t ReadInt(const Json::Value& value) {
  switch (value.type()) {
    case Json::intValue:
      // The low 32 bits: 4294967297 gives 1, and 4294967295 gives -1.
      return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.asLargestInt())));
    case Json::uintValue:
      return static_cast<int32_t>(static_cast<uint32_t>(value.asLargestUInt()));
    case Json::realValue: {
      const double real = value.asDouble();
      // The bounds are exclusive so truncation toward zero still fits: -2147483648.9 gives
      // -2147483648. NaN fails both tests and gives 0.
      if (!(real > -2147483649.0 && real < 2147483648.0)) return 0;
      return static_cast<int32_t>(real);
    }
    case Json::booleanValue:
      return value.asBool() ? 1 : 0;
    default:
      return 0;
  }
}

// The library's own conversion: null gives 0, a text, array or object fails its type check.
double ReadReal(const Json::Value& value) { return value.asDouble(); }

float ToFloat(double value) {
  if (std::isnan(value)) return 0;
  // Infinities clamp to the float range instead of overflowing.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// trunc(alpha x 255), kept to its low 8 bits.
uint8_t ToAlpha(double alpha) {
  const double scaled = std::trunc(alpha * 255.0);
  // The bound is checked before the conversion to 64 bits, which would otherwise overflow.
  // Examples: 0.5 gives trunc(127.5) = 127; 2 gives 510, kept to 254.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) return 0;
  return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(scaled)) & 0xFFu);
}

BaseString ReadText(const Json::Value& value) {
  const char* begin = nullptr;
  const char* end = nullptr;
  // A value that is not a string, or has no data, gives an empty text.
  if (!value.isString() || !value.getString(&begin, &end) || begin == nullptr) return BaseString();
  return BaseString(begin, static_cast<size_t>(end - begin));
}

// [x, y]; indexing fails the type check when the value is neither an array nor null.
SPoint ReadPoint(const Json::Value& pair) {
  return SPoint(static_cast<float>(ReadInt(pair[Json::ArrayIndex(0)])),
                static_cast<float>(ReadInt(pair[Json::ArrayIndex(1)])));
}

SSize ReadSize(const Json::Value& pair) {
  const SPoint p = ReadPoint(pair);
  return SSize(p.x, p.y);
}

// An array gives the points list; an object (or nothing) gives the grid and leaves the points.
void ReadPos(const Json::Value& set, SInfoV2Base& record) {
  const Json::Value& pos = set["pos"];
  if (pos.isArray()) {
    // Entries are taken in pairs; a fifth, unpaired entry of five is ignored.
    const Json::ArrayIndex pairs = pos.size() / 2;
    if (pairs > static_cast<Json::ArrayIndex>(UIDescriptionBounds::kMaxPoints))
      throw UIDescriptionLimit("a \"pos\" list holds too many points");
    std::vector<SPoint> points;
    points.reserve(pairs);
    for (Json::ArrayIndex i = 0; i < pairs; ++i)
      points.emplace_back(static_cast<float>(ReadInt(pos[2 * i])), static_cast<float>(ReadInt(pos[2 * i + 1])));
    record.m_Points.swap(points);
    return;
  }
  // A missing "pos" gives a grid of zeros, since each field then reads as null.
  record.m_GridBegin = ReadPoint(pos["begin"]);
  record.m_nGridRows = ReadInt(pos["row"]);
  record.m_nGridCols = ReadInt(pos["col"]);
  record.m_RowStep = ReadPoint(pos["rowPos"]);
  record.m_ColStep = ReadPoint(pos["colPos"]);
}

void ReadRotation(const Json::Value& set, SInfoV2Base& record) {
  record.m_fRotation = ToFloat(ReadReal(set["rotation"]));
}

void ReadAlpha(const Json::Value& member, SInfoV2Base& record) { record.m_byAlpha = ToAlpha(ReadReal(member["alpha"])); }

void ReadPicture(const Json::Value& set, SInfoV2Image& record) {
  record.m_strSrc = ReadText(set["src"]);
  ReadPos(set, record);
  record.m_Size = ReadSize(set["size"]);
  ReadRotation(set, record);
}

enum class MemberKind { kPlain, kImage, kIndex, kButton, kText, kNineCut };

MemberKind KindOf(const BaseString& type) {
  if (type == "CImage") return MemberKind::kImage;
  if (type == "CIndexImage") return MemberKind::kIndex;
  if (type == "CButton") return MemberKind::kButton;
  if (type == "NUI::CText") return MemberKind::kText;
  if (type == "CNineCutImage") return MemberKind::kNineCut;
  return MemberKind::kPlain;
}

// One record of a member from one of its value sets.
UIRecordPtr MakeRecord(MemberKind kind, const Json::Value& member, const Json::Value& set) {
  switch (kind) {
    case MemberKind::kImage: {
      auto record = std::make_shared<SInfoV2Image>();
      ReadAlpha(member, *record);
      ReadPicture(set, *record);
      return record;
    }
    case MemberKind::kIndex: {
      auto record = std::make_shared<SInfoV2Index>();
      ReadAlpha(member, *record);
      // Only present keys overwrite, so the record keeps its initial row and column otherwise.
      if (member.isMember("row")) record->m_nRow = ReadInt(member["row"]);
      if (member.isMember("col")) record->m_nCol = ReadInt(member["col"]);
      ReadPicture(set, *record);
      return record;
    }
    case MemberKind::kButton: {
      auto record = std::make_shared<SInfoV2Button>();
      ReadAlpha(member, *record);
      // The button's count is read from its "col" key.
      record->m_nCount = ReadInt(member["col"]);
      ReadPicture(set, *record);
      return record;
    }
    case MemberKind::kText: {
      auto record = std::make_shared<SInfoV2Text>();
      record->m_strContent = ReadText(member["content"]);
      ReadAlpha(member, *record);
      ReadPos(set, *record);
      ReadRotation(set, *record);
      // Reinterpreted through the int reader: 4294967295 gives the colour 0xFFFFFFFF.
      record->m_dwColor = static_cast<uint32_t>(ReadInt(set["color"]));
      record->m_strFont = ReadText(set["font"]);
      record->m_nFontSize = ReadInt(set["fontSize"]);
      return record;
    }
    case MemberKind::kNineCut: {
      auto record = std::make_shared<SInfoV2NineCut>();
      ReadAlpha(member, *record);
      ReadPicture(set, *record);
      const Json::Value& middle = set["mid"];
      // Four entries of "mid", taken in order.
      record->m_rcMiddle = SRect(static_cast<float>(ReadInt(middle[Json::ArrayIndex(0)])),
                                 static_cast<float>(ReadInt(middle[Json::ArrayIndex(1)])),
                                 static_cast<float>(ReadInt(middle[Json::ArrayIndex(2)])),
                                 static_cast<float>(ReadInt(middle[Json::ArrayIndex(3)])));
      return record;
    }
    case MemberKind::kPlain:
      break;
  }
  auto record = std::make_shared<SInfoV2Base>();
  ReadAlpha(member, *record);
  ReadPos(set, *record);
  ReadRotation(set, *record);
  return record;
}

}  // namespace

void ReadUIDescription(const Json::Value& root, UIClassTable& max, UIClassTable& min) {
  // A description names its files or a second class; a lone class is not read.
  if (root.size() < 2) return;
  int classes = 0;
  int members = 0;
  for (const std::string& key : root.getMemberNames()) {
    if (key == "files") continue;
    // Classes are counted across this call, excluding "files".
    if (++classes > UIDescriptionBounds::kMaxClasses) throw UIDescriptionLimit("too many classes");
    const BaseString className(key.data(), key.size());
    // Created even when the class lists no members, so the class is then held with an empty table.
    UIMemberTable& maxMembers = max[className];
    UIMemberTable& minMembers = min[className];
    const Json::Value& list = root[key]["member"];
    if (!list.isObject() && !list.isArray()) continue;
    for (auto it = list.begin(); it != list.end(); ++it) {
      // The member count runs across all classes of the call, not per class.
      if (++members > UIDescriptionBounds::kMaxMembers) throw UIDescriptionLimit("too many members");
      const std::string name = it.name();  // empty for an entry of an array
      const Json::Value& member = *it;
      const Json::Value& maxSet = member["max"];
      const Json::Value& minSet = member["min"];
      const MemberKind kind = KindOf(ReadText(member["type"]));
      const BaseString memberName(name.data(), name.size());
      // Replaces any earlier record under the name; holders of the old pointer keep it alive.
      maxMembers[memberName] = MakeRecord(kind, member, maxSet);
      minMembers[memberName] = MakeRecord(kind, member, minSet);
    }
  }
}

}  // namespace NEngine
