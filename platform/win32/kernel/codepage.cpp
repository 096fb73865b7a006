/*
 * Converts text between GBK (code page 936) and UTF-8 or UTF-16, both for the Win32 entry points
 * MultiByteToWideChar and WideCharToMultiByte and for std::string helpers. On first use, two
 * tables are built and then kept for the life of the process: each GBK pair's UTF-16 unit, filled
 * from iconv's CP936 plus the user-defined private-use areas, and the reverse map from a UTF-16
 * unit to its GBK code. DecodeGbk and DecodeUtf8 walk the input and hand each character to a
 * callback. Output counts every unit but writes only what fits, so one pass both measures the size
 * a caller needs and fills its buffer. Every ANSI and OEM code page is treated as 936.
 */
#include "platform/win32/kernel/codepage.h"

#include <iconv.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// Lead bytes run from 0x81 to 0xFE and trail bytes from 0x40 to 0xFE. kTrailCount is 191 because
// it keeps a slot for 0x7F, which IsTrail rejects, so that slot stays 0.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0xFE - 0x40 + 1;
constexpr char16_t kReplacement = 0xFFFD;

bool IsLead(unsigned byte) { return byte >= kFirstLead && byte <= kLastLead; }
bool IsTrail(unsigned byte) { return byte >= kFirstTrail && byte <= 0xFE && byte != 0x7F; }

// dbcs is 126 rows of 191 units, about 48 KB, and fromWide is 65,536 entries, 128 KB. That is why
// the tables are built once on the heap rather than on the stack.
struct GbkTables {
  char16_t dbcs[kLastLead - kFirstLead + 1][kTrailCount];  // 0: the pair names no character
  uint16_t fromWide[0x10000];  // 0: no GBK form; below 0x100 one byte; else lead << 8 | trail
};

// The shift state is reset first. A result counts only when the whole pair was consumed and
// exactly one UTF-16 unit came out (outLeft 4 − 2 = 2); anything else gives 0.
char16_t DecodeWithIconv(iconv_t decoder, unsigned lead, unsigned trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char16_t out[2] = {0, 0};
  char* inPointer = in;
  size_t inLeft = 2;
  char* outPointer = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof(out);
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  if (iconv(decoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (inLeft != 0 || outLeft != sizeof(out) - sizeof(char16_t)) return 0;  // one unit, whole pair
  return out[0];
}

// Decodes a lead byte's row of pairs in as few passes as iconv allows: the pairs one after
// another, each of which decodes to one UTF-16 unit or to nothing. One call per pair made the
// first conversion of every program cost some 48,000 calls.
void DecodeRow(iconv_t decoder, unsigned lead, char16_t* row) {
  // The row holds 190 pairs (0x40 to 0xFE without 0x7F). trails[k] records which trail byte pair k
  // used, so output unit k can be put back into its slot.
  char in[2 * kTrailCount];
  unsigned trails[kTrailCount];
  size_t pairs = 0;
  for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail) {
    if (!IsTrail(trail)) continue;
    in[2 * pairs] = static_cast<char>(lead);
    in[2 * pairs + 1] = static_cast<char>(trail);
    trails[pairs++] = trail;
  }
  size_t done = 0;
  while (done < pairs) {
    char16_t out[kTrailCount];
    char* start = in + 2 * done;
    char* inPointer = start;
    size_t inLeft = 2 * (pairs - done);
    char* outPointer = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    const bool stopped = iconv(decoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1);
    const size_t consumed = static_cast<size_t>(inPointer - start);
    const size_t units = (sizeof(out) - outLeft) / sizeof(char16_t);
    // The k-th unit can be assigned to the k-th pair only while consumption is whole pairs with
    // one unit each. If any pair gave two units or none, the positions would shift, so the rest of
    // the row is decoded pair by pair.
    if (consumed % 2 != 0 || units != consumed / 2) {
      // Not one unit for each pair: the rest of the row one pair at a time.
      for (; done < pairs; ++done) row[trails[done] - kFirstTrail] = DecodeWithIconv(decoder, lead, trails[done]);
      return;
    }
    for (size_t k = 0; k < units; ++k) row[trails[done + k] - kFirstTrail] = out[k];
    done += units;
    // After a stop, the pair at index done is the one iconv rejected. Decoding it alone (usually
    // 0) and stepping past it keeps the loop moving even when iconv consumed nothing.
    if (stopped && done < pairs) {
      // The pair iconv stopped at, taken alone (it names no character, as a rule).
      row[trails[done] - kFirstTrail] = DecodeWithIconv(decoder, lead, trails[done]);
      ++done;
    }
  }
}

// Windows' code page 936 gives the user-defined areas of GBK private-use characters.
void AddUserDefinedAreas(GbkTables& tables) {
  // A slot is filled only while it is still 0, so any mapping iconv already gave takes precedence.
  auto put = [&](unsigned lead, unsigned trail, unsigned wide) {
    char16_t& slot = tables.dbcs[lead - kFirstLead][trail - kFirstTrail];
    if (slot == 0) slot = static_cast<char16_t>(wide);
  };
  for (unsigned lead = 0xAA; lead <= 0xAF; ++lead)
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) put(lead, trail, 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1));
  for (unsigned lead = 0xF8; lead <= 0xFE; ++lead)
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) put(lead, trail, 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1));
  for (unsigned lead = 0xA1; lead <= 0xA7; ++lead) {
    unsigned index = 0;
    for (unsigned trail = 0x40; trail <= 0xA0; ++trail) {
      if (trail == 0x7F) continue;
      // There are 96 trails per lead (0x40 to 0xA0 is 97 bytes, less 0x7F), and the area starts
      // after the previous one: 0xE234 + 7×94 = 0xE4C6.
      put(lead, trail, 0xE4C6 + (lead - 0xA1) * 96 + index++);
    }
  }
}

const GbkTables* BuildTables() {
  auto* tables = new GbkTables;
  // Zeroing makes 0 mean "no mapping" in both tables. Without the decoder, only the user-defined
  // areas and the two single bytes are filled.
  std::memset(tables, 0, sizeof(*tables));
  iconv_t decoder = iconv_open("UTF-16LE", "CP936");
  iconv_t encoder = iconv_open("CP936", "UTF-16LE");
  if (decoder == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "qvplatform: iconv has no CP936; GBK text converts as ASCII only\n");
  } else {
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) DecodeRow(decoder, lead, tables->dbcs[lead - kFirstLead]);
    iconv_close(decoder);
  }
  AddUserDefinedAreas(*tables);

  // The reverse table is filled in lead-then-trail order, so the first pair found for a unit is
  // kept. Only when an encoder is present does iconv's own choice replace it on a clash.
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail) {
      char16_t wide = tables->dbcs[lead - kFirstLead][trail - kFirstTrail];
      if (wide == 0) continue;
      uint16_t& back = tables->fromWide[wide];
      uint16_t pair = static_cast<uint16_t>(lead << 8 | trail);
      if (back == 0) {
        back = pair;
      } else if (encoder != reinterpret_cast<iconv_t>(-1)) {
        // Two pairs decode to one character: encode to the one iconv itself would write.
        char16_t in = wide;
        unsigned char out[4] = {};
        char* inPointer = reinterpret_cast<char*>(&in);
        size_t inLeft = sizeof(in);
        char* outPointer = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof(out);
        iconv(encoder, nullptr, nullptr, nullptr, nullptr);
        if (iconv(encoder, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1) &&
            outLeft == sizeof(out) - 2) {
          back = static_cast<uint16_t>(out[0] << 8 | out[1]);
        }
      }
    }
  }
  if (encoder != reinterpret_cast<iconv_t>(-1)) iconv_close(encoder);
  // The two single bytes above ASCII that Windows' code page 936 gives a character.
  tables->fromWide[0x20AC] = 0x80;
  tables->fromWide[0xF8F5] = 0xFF;
  return tables;
}

// The tables are built thread-safely on the first conversion and never freed.
const GbkTables& Gbk() {
  static const GbkTables* tables = BuildTables();  // never destroyed: used during teardown too
  return *tables;
}

// Decodes GBK, calling emit(code unit) for each character. Invalid input: false when strict,
// else '?' as codepage.h describes.
template <typename Emit>
bool DecodeGbk(const unsigned char* text, size_t length, bool strict, Emit&& emit) {
  const GbkTables& tables = Gbk();
  size_t i = 0;
  // Bytes 0x81 to 0xFE are all taken as leads. A lead followed by a valid trail consumes two
  // bytes. A lead at the end of the input, or before a non-trail, consumes only itself, so "\x81 "
  // gives '?' and then ' '. A valid pair with no mapping gives one '?'.
  while (i < length) {
    unsigned byte = text[i];
    if (byte < 0x80) {
      emit(byte);
      ++i;
    } else if (byte == 0x80) {
      emit(0x20AC);
      ++i;
    } else if (byte == 0xFF) {
      emit(0xF8F5);
      ++i;
    } else if (i + 1 < length && IsTrail(text[i + 1])) {
      char16_t wide = tables.dbcs[byte - kFirstLead][text[i + 1] - kFirstTrail];
      if (wide == 0) {
        if (strict) return false;
        wide = u'?';
      }
      emit(wide);
      i += 2;
    } else {
      if (strict) return false;
      emit(u'?');
      ++i;
    }
  }
  return true;
}

// Decodes UTF-8, calling emit(code point). Invalid input: false when strict, else U+FFFD for
// each maximal invalid part.
template <typename Emit>
bool DecodeUtf8(const unsigned char* text, size_t length, bool strict, Emit&& emit) {
  size_t i = 0;
  while (i < length) {
    unsigned byte = text[i];
    if (byte < 0x80) {
      emit(byte);
      ++i;
      continue;
    }
    int need = 0;
    uint32_t point = 0;
    // low and high bound only the first continuation byte; they are reset to 0x80–0xBF after it.
    // Bytes C0, C1 and F5 to FF, and a stray continuation byte, leave need at 0 and give one
    // U+FFFD each.
    unsigned low = 0x80, high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      need = 1;
      point = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      need = 2;
      point = byte & 0x0F;
      if (byte == 0xE0) low = 0xA0;   // no overlong forms
      if (byte == 0xED) high = 0x9F;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      need = 3;
      point = byte & 0x07;
      if (byte == 0xF0) low = 0x90;
      if (byte == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    size_t next = i + 1;
    int got = 0;
    // For example, F0 9F 98 80 builds 0, then 0x1F, then 0x7D8, then 0x1F600. For E0 80 80, the
    // first 0x80 is below low (0xA0), so E0 alone gives U+FFFD and each 0x80 then gives another,
    // three in all.
    while (need > 0 && got < need && next < length && text[next] >= low && text[next] <= high) {
      point = point << 6 | (text[next] & 0x3F);
      low = 0x80;
      high = 0xBF;
      ++next;
      ++got;
    }
    if (need == 0 || got < need) {
      if (strict) return false;
      emit(kReplacement);
    } else {
      emit(point);
    }
    // On failure, next is just past the bytes already accepted, so the byte that broke the
    // sequence is read again as the start of the next one.
    i = next;
  }
  return true;
}

// Counts what a conversion produces and writes what fits of it; stops writing at the first unit
// that does not fit so that no character is split.
template <typename Unit>
struct Output {
  Unit* out;
  size_t capacity;
  size_t count = 0;
  bool full = false;

  // With capacity 0, as in a size query, everything is counted and nothing is written. count keeps
  // growing past capacity so the caller learns the full size.
  void Put(Unit unit) {
    if (!full && count < capacity) out[count] = unit;
    else full = true;
    ++count;
  }
  void Put2(Unit first, Unit second) {
    // Once full is set, nothing more is written. With capacity 2, a unit followed by a surrogate
    // pair leaves slot 1 empty, and a later single unit is not written there either.
    if (!full && count + 2 <= capacity) {
      out[count] = first;
      out[count + 1] = second;
    } else {
      full = true;
    }
    count += 2;
  }
};

// For example, U+1F600 less 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
// 0x3FF = 0x200 gives 0xDE00.
void PutUtf16(Output<char16_t>& output, uint32_t point) {
  if (point < 0x10000) {
    output.Put(static_cast<char16_t>(point));
  } else {
    point -= 0x10000;
    output.Put2(static_cast<char16_t>(0xD800 + (point >> 10)), static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
  }
}

template <typename Sink>
void PutUtf8(Sink&& put, uint32_t point) {
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xC0 | point >> 6);
    put(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    put(0xE0 | point >> 12);
    put(0x80 | (point >> 6 & 0x3F));
    put(0x80 | (point & 0x3F));
  } else {
    put(0xF0 | point >> 18);
    put(0x80 | (point >> 12 & 0x3F));
    put(0x80 | (point >> 6 & 0x3F));
    put(0x80 | (point & 0x3F));
  }
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

enum class Page { kGbk, kUtf8, kUnknown };

// The ANSI, OEM and thread code pages all map to GBK, in line with GetACP and GetOEMCP returning
// 936. Any page other than 936 or UTF-8 is refused.
Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 936:
      return Page::kGbk;
    case CP_UTF8:
      return Page::kUtf8;
    default:
      return Page::kUnknown;
  }
}

// Input and output that share memory: the conversion would overwrite text it has yet to read.
bool Overlap(const void* input, size_t inputBytes, const void* output, size_t outputBytes) {
  // The ranges are half-open byte ranges; a null pointer or zero size never counts as overlapping.
  if (!input || !output || inputBytes == 0 || outputBytes == 0) return false;
  auto in = reinterpret_cast<uintptr_t>(input), out = reinterpret_cast<uintptr_t>(output);
  return in < out + outputBytes && out < in + inputBytes;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The GBK form of one code point: 0 when it has none.
uint16_t GbkOf(uint32_t point) {
  // ASCII maps to itself, and code points above U+FFFF have no GBK form. Because U+0000 also
  // returns 0, callers check point != 0 to tell NUL from "no form".
  if (point < 0x80) return static_cast<uint16_t>(point);
  if (point >= 0x10000) return 0;
  return Gbk().fromWide[point];
}

void AppendGbk(std::string& out, uint16_t code) {
  // Codes of 0x100 and above are pairs, written lead byte first. Smaller codes, such as 0x80 for
  // U+20AC, are one byte.
  if (code >= 0x100) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  std::string out;
  // A GBK pair, two bytes, becomes at most three UTF-8 bytes, so 1.5 times the input covers text
  // made only of pairs.
  out.reserve(gbk.size() + gbk.size() / 2);
  auto put = [&](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (!DecodeGbk(reinterpret_cast<const unsigned char*>(gbk.data()), gbk.size(), true,
                 [&](uint32_t point) { PutUtf8(put, point); })) {
    return std::nullopt;
  }
  return out;
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  auto put = [&](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  DecodeGbk(reinterpret_cast<const unsigned char*>(gbk.data()), gbk.size(), false,
            [&](uint32_t point) { PutUtf8(put, point); });
  return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool mapped = true;
  if (!DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), true, [&](uint32_t point) {
        uint16_t code = GbkOf(point);
        // Any unmappable character makes the whole result nullopt, even when the UTF-8 itself is
        // valid.
        if (code == 0 && point != 0) mapped = false;
        else AppendGbk(out, code);
      }) ||
      !mapped) {
    return std::nullopt;
  }
  return out;
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), false, [&](uint32_t point) {
    uint16_t code = GbkOf(point);
    // Unmappable characters become '?'. Invalid UTF-8 arrives here already as U+FFFD, which then
    // becomes '?' too unless the reverse table maps it.
    if (code == 0 && point != 0) code = '?';
    AppendGbk(out, code);
  });
  return out;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                        int wideCount) {
  Page page = PageOf(codePage);
  if (page == Page::kUnknown || multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
      wideCount < 0 || (wideCount > 0 && wide == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // With -1, the length includes the terminating NUL, so the NUL is converted and counted in the
  // result.
  size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteCount);
  // The output size is in bytes, two per UTF-16 unit.
  if (Overlap(multiByte, length, wide, static_cast<size_t>(wideCount) * sizeof(char16_t)))
    return Fail(ERROR_INVALID_PARAMETER);
  const auto* text = reinterpret_cast<const unsigned char*>(multiByte);
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  Output<char16_t> output{wide, static_cast<size_t>(wideCount)};
  bool valid = page == Page::kGbk
                   ? DecodeGbk(text, length, strict, [&](uint32_t unit) { output.Put(static_cast<char16_t>(unit)); })
                   : DecodeUtf8(text, length, strict, [&](uint32_t point) { PutUtf16(output, point); });
  if (!valid) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (output.count > static_cast<size_t>(INT_MAX)) return Fail(ERROR_INVALID_PARAMETER);
  // The units that fit have already been written, yet the call returns 0 with
  // ERROR_INSUFFICIENT_BUFFER.
  if (wideCount > 0 && output.count > static_cast<size_t>(wideCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(output.count);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                        int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  Page page = PageOf(codePage);
  if (page == Page::kUnknown || wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
      (multiByteCount > 0 && multiByte == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Windows takes no default character for UTF-8: every character has a form there.
  if (page == Page::kUtf8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  size_t length = 0;
  if (wideCount == -1) {
    while (wide[length] != 0) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(wideCount);
  }
  if (Overlap(wide, length * sizeof(char16_t), multiByte, static_cast<size_t>(multiByteCount)))
    return Fail(ERROR_INVALID_PARAMETER);
  Output<char> output{multiByte, static_cast<size_t>(multiByteCount)};
  auto put = [&](uint32_t byte) { output.Put(static_cast<char>(byte)); };

  if (page == Page::kUtf8) {
    bool strict = (flags & WC_ERR_INVALID_CHARS) != 0;
    for (size_t i = 0; i < length; ++i) {
      uint32_t unit = wide[i];
      if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(wide[i + 1])) {
        // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        PutUtf8(put, 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
        ++i;
      } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
        if (strict) return Fail(ERROR_NO_UNICODE_TRANSLATION);
        // An unpaired surrogate becomes U+FFFD (EF BF BD) unless WC_ERR_INVALID_CHARS is set.
        PutUtf8(put, kReplacement);
      } else {
        PutUtf8(put, unit);
      }
    }
  } else {
    // The caller's default character: its first character, one byte or a GBK pair.
    unsigned char fallback[2] = {'?', 0};
    size_t fallbackLength = 1;
    // Only the first character of defaultChar is used: a lead byte followed by a valid trail gives
    // two bytes, and any other first byte gives one. Without a defaultChar, '?' is used.
    if (defaultChar != nullptr && defaultChar[0] != 0) {
      fallback[0] = static_cast<unsigned char>(defaultChar[0]);
      if (IsLead(fallback[0]) && IsTrail(static_cast<unsigned char>(defaultChar[1]))) {
        fallback[1] = static_cast<unsigned char>(defaultChar[1]);
        fallbackLength = 2;
      }
    }
    bool usedDefault = false;
    const GbkTables& tables = Gbk();
    for (size_t i = 0; i < length; ++i) {
      uint32_t unit = wide[i];
      if (unit < 0x80) {
        output.Put(static_cast<char>(unit));
        continue;
      }
      // A surrogate is never looked up in the table, so it always takes the default character.
      uint16_t code = IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 0 : tables.fromWide[unit];
      if (code == 0) {
        // A surrogate pair is one character, so it gives one default character.
        if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(wide[i + 1])) ++i;
        usedDefault = true;
        // The fallback goes through Put2, so a two-byte default is never split at the end of the
        // buffer.
        if (fallbackLength == 2) output.Put2(static_cast<char>(fallback[0]), static_cast<char>(fallback[1]));
        else output.Put(static_cast<char>(fallback[0]));
      } else if (code < 0x100) {
        output.Put(static_cast<char>(code));
      } else {
        output.Put2(static_cast<char>(code >> 8), static_cast<char>(code & 0xFF));
      }
    }
    // Written only on the GBK path; UTF-8 calls with this pointer were refused earlier.
    if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  }
  if (output.count > static_cast<size_t>(INT_MAX)) return Fail(ERROR_INVALID_PARAMETER);
  if (multiByteCount > 0 && output.count > static_cast<size_t>(multiByteCount)) {
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  return static_cast<int>(output.count);
}

// Always 936, matching PageOf, which treats CP_ACP as GBK.
UINT GetACP() { return 936; }

UINT GetOEMCP() { return 936; }

// True for 0x81 to 0xFE. 0x80 and 0xFF are single-byte characters here.
BOOL IsDBCSLeadByte(BYTE testChar) { return IsLead(testChar) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  if (PageOf(codePage) != Page::kGbk) return FALSE;  // UTF-8 has no lead bytes in this sense
  return IsLead(testChar) ? TRUE : FALSE;
}
