#include "platform/backend/font_match.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace qvwin::backend {

namespace {

bool AskFontconfig(const std::string& family, bool cjk, FontFile* out) {
  static std::once_flag once;
  std::call_once(once, [] { FcInit(); });
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (cjk) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  int index = 0;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    out->path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out->index = index;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
      out->family = reinterpret_cast<const char*>(name);
  }
  FcPatternDestroy(match);
  return ok;
}

struct Answer {
  bool found = false;
  FontFile file;
};

// A program asks for a handful of family names, each for dozens of fonts. The installed fonts do
// not change while it runs (fontconfig reads its cache once), so an answer holds for the whole
// process. Names past the cap are asked each time, which keeps the table small whatever comes.
constexpr size_t kMaxAnswers = 64;

struct Answers {
  std::mutex mutex;
  std::map<std::pair<std::string, bool>, Answer> byRequest;
};

Answers& TheAnswers() {
  static Answers* answers = new Answers;  // never destroyed: a loader thread may ask during exit
  return *answers;
}

}  // namespace

bool MatchFontFile(const std::string& family, bool cjk, FontFile* out) {
  Answers& answers = TheAnswers();
  // Held while fontconfig looks, so threads asking for the same name ask it once.
  std::lock_guard<std::mutex> lock(answers.mutex);
  auto key = std::make_pair(family, cjk);
  auto known = answers.byRequest.find(key);
  if (known == answers.byRequest.end()) {
    Answer answer;
    answer.found = AskFontconfig(family, cjk, &answer.file);
    if (answers.byRequest.size() >= kMaxAnswers) {
      if (answer.found) *out = answer.file;
      return answer.found;
    }
    known = answers.byRequest.emplace(std::move(key), std::move(answer)).first;
  }
  if (known->second.found) *out = known->second.file;
  return known->second.found;
}

}  // namespace qvwin::backend
