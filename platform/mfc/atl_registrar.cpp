// CRegObject: reads a registry script into keys and values, then applies it.
#include "platform/mfc/atl_registrar.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/shell/registry.h"
#include "platform/win32/kernel/processes/resource.h"

namespace {

// The prefix word before a key name, or kNone when there is none. Register deletes the existing
// tree for kDelete and kForceRemove. Unregister spares a key and walks into it only for kNoRemove.
enum class Mark { kNone, kNoRemove, kForceRemove, kDelete };

// One value as parsed. Data is handed to RegSetValueExA with data.size() as the byte count, so
// whatever data holds, including a trailing zero, is stored.
struct ScriptValue {
  std::string name;
  DWORD type = REG_SZ;
  std::string data;  // the bytes to store
};

// A key node of the parsed tree. A default value written as "= ..." after the name is pushed into
// values first, then the "val" entries inside the key's braces, in script order; keys holds the
// child keys in script order.
struct ScriptKey {
  Mark mark = Mark::kNone;
  std::string name;
  std::vector<ScriptValue> values;  // the default value has an empty name
  std::vector<ScriptKey> keys;
};

// One top-level block. ReadAll refuses a null root, so root is always HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE.
struct ScriptRoot {
  HKEY root;
  std::vector<ScriptKey> keys;
};

// Quoted is true when the text came from single quotes. Is never matches a quoted token against a
// keyword or brace, so a quoted '{' or 'val' is a name, not syntax.
struct Token {
  std::string text;
  bool quoted = false;
};

// A one-pass tokenizer and recursive-descent parser. It holds references to the script and the
// replacement map, so both must outlive it; Apply uses it only as a temporary. at_ is the read
// position, and ok_ turns false once Fail runs.
class Reader {
 public:
  Reader(const std::string& script, const std::map<std::string, std::string>& replacements)
      : script_(script), replacements_(replacements) {}

  // Each pass needs an unquoted root name, then "{", then keys up to the matching "}". Next also
  // returns false after Fail (an unclosed quote or an unknown replacement), so the loop's end
  // alone cannot tell success; returning ok_ does. An empty script yields no roots and true.
  bool ReadAll(std::vector<ScriptRoot>* roots) {
    Token token;
    while (Next(&token)) {
      ScriptRoot root{RootOf(token.text), {}};
      // Passing valuesAllowed as false makes a "val" directly under a root a parse error.
      if (token.quoted || root.root == nullptr || !Expect("{") || !ReadKeys(&root.keys, false)) return false;
      roots->push_back(std::move(root));
    }
    return ok_;
  }

 private:
  // Case-insensitive match on the four accepted spellings: "hkcu" becomes "HKCU" and maps to
  // HKEY_CURRENT_USER. Anything else is null, which ReadAll rejects.
  static HKEY RootOf(const std::string& name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "HKCU" || upper == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (upper == "HKLM" || upper == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    return nullptr;
  }

  // Whole-word, case-insensitive comparison, for unquoted tokens only. "VAL" matches "val", but
  // "value" does not, because the loop stops at i = 3 while the text has 5 characters.
  static bool Is(const Token& token, const char* word) {
    if (token.quoted) return false;
    const std::string& text = token.text;
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
      if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(word[i])) return false;
    }
    return i == text.size();
  }

  // The keys and values up to the closing brace.
  bool ReadKeys(std::vector<ScriptKey>* keys, bool valuesAllowed, std::vector<ScriptValue>* values = nullptr) {
    Token token;
    while (Next(&token)) {
      if (Is(token, "}")) return true;
      // A "val" needs a name token, "=", and typed data. Checking valuesAllowed first also keeps
      // the null values pointer, passed at root level, from being used.
      if (Is(token, "val")) {
        ScriptValue value;
        Token name;
        if (!valuesAllowed || !Next(&name) || !Expect("=") || !ReadData(&value)) return false;
        value.name = name.text;
        values->push_back(std::move(value));
        continue;
      }
      // Any other token starts a key. A mark word sets the mark, and the token after it becomes
      // the name: "NoRemove 'CLSID'" gives kNoRemove and CLSID. A key literally named NoRemove
      // must be quoted.
      ScriptKey key;
      if (Is(token, "NoRemove")) key.mark = Mark::kNoRemove;
      if (Is(token, "ForceRemove")) key.mark = Mark::kForceRemove;
      if (Is(token, "Delete")) key.mark = Mark::kDelete;
      // A mark word at the very end of the script fails rather than becoming a key name.
      if (key.mark != Mark::kNone && !Next(&token)) return false;
      // A bare brace or "=" where a name belongs is an error; quoting lets those characters be
      // part of a name.
      if (!token.quoted && (token.text == "{" || token.text == "}" || token.text == "=")) return false;
      key.name = token.text;
      // Peek only looks ahead. On a match, Next consumes the "=", and the typed data that follows
      // becomes the key's default value, with an empty name.
      if (Peek("=")) {
        Next(&token);
        ScriptValue value;
        if (!ReadData(&value)) return false;
        key.values.push_back(std::move(value));
      }
      // Passing &key.values puts inner "val" entries next to the default value, and valuesAllowed
      // becomes true at every depth below a root.
      if (Peek("{")) {
        Next(&token);
        if (!ReadKeys(&key.keys, true, &key.values)) return false;
      }
      keys->push_back(std::move(key));
    }
    return false;  // the script ended inside a key
  }

  // Reads two tokens: a type letter and its data. The letter must be unquoted, since Is rejects
  // quoted tokens, while the data may be quoted or bare.
  bool ReadData(ScriptValue* value) {
    Token kind, data;
    if (!Next(&kind) || !Next(&data)) return false;
    if (Is(kind, "s")) {
      value->type = REG_SZ;
      // The terminating zero is stored with the text, so 'ab' is written as 3 bytes.
      value->data = data.text + '\0';
      return true;
    }
    if (Is(kind, "d")) {
      char* end = nullptr;
      // Base 0 makes strtoul accept decimal, 0x hexadecimal, or a leading 0 as octal, so "0x10"
      // gives 16. end must reach the string's end, so trailing characters are refused. The upper
      // bound keeps the value within 32 bits where unsigned long is wider.
      const unsigned long number = std::strtoul(data.text.c_str(), &end, 0);
      if (data.text.empty() || *end != '\0' || number > 0xFFFFFFFFul) return false;
      value->type = REG_DWORD;
      // Stored low byte first: 0x01020304 becomes the bytes 04 03 02 01, the layout REG_DWORD
      // uses.
      for (int i = 0; i < 4; ++i) value->data += static_cast<char>((number >> (8 * i)) & 0xFF);
      return true;
    }
    if (Is(kind, "b")) {
      // The digits are taken two at a time, so "0aFF" gives 0x0A and 0xFF. A pair that is not
      // hexadecimal stops end early and fails the read.
      if (data.text.size() % 2 != 0) return false;
      value->type = REG_BINARY;
      for (size_t i = 0; i < data.text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = data.text.substr(i, 2);
        const long byte = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') return false;
        value->data += static_cast<char>(byte);
      }
      return true;
    }
    return false;
  }

  bool Expect(const char* word) {
    Token token;
    return Next(&token) && Is(token, word);
  }

  // Saves the cursor and restores it after a trial read, so the token stays unconsumed for the
  // next Next.
  bool Peek(const char* word) {
    const size_t at = at_;
    Token token;
    const bool found = Next(&token) && Is(token, word);
    at_ = at;
    return found;
  }

  // The next token with its replacements made; false at the end or on an error.
  bool Next(Token* token) {
    while (at_ < script_.size() && std::isspace(static_cast<unsigned char>(script_[at_]))) ++at_;
    if (at_ >= script_.size()) return false;
    token->text.clear();
    token->quoted = false;
    const char first = script_[at_];
    // Braces and "=" are one-character tokens even without spaces around them, so "x{" splits into
    // "x" and "{".
    if (first == '{' || first == '}' || first == '=') {
      token->text = std::string(1, first);
      ++at_;
      return true;
    }
    std::string raw;
    // Inside quotes, two quotes in a row give one quote and a single quote ends the token, so
    // 'it''s' reads as it's. Reaching the end of the script first is a failure.
    if (first == '\'') {
      token->quoted = true;
      for (++at_;; ++at_) {
        if (at_ >= script_.size()) return Fail();
        const unsigned char c = static_cast<unsigned char>(script_[at_]);
        // A GBK lead byte carries the next byte along unexamined, so a trail byte with a quote's
        // value never ends the token.
        if (qvwin::detail::IsLeadByte(c) && at_ + 1 < script_.size()) {
          raw += script_[at_];
          raw += script_[++at_];
        } else if (c == '\'') {
          if (at_ + 1 < script_.size() && script_[at_ + 1] == '\'') {
            raw += '\'';
            ++at_;
          } else {
            ++at_;
            break;
          }
        } else {
          raw += static_cast<char>(c);
        }
      }
    } else {
      // A bare token stops at whitespace, a brace, "=" or a quote, using the same two-byte rule
      // for lead bytes.
      while (at_ < script_.size()) {
        const unsigned char c = static_cast<unsigned char>(script_[at_]);
        if (qvwin::detail::IsLeadByte(c) && at_ + 1 < script_.size()) {
          raw += script_[at_];
          raw += script_[at_ + 1];
          at_ += 2;
          continue;
        }
        if (std::isspace(c) || c == '{' || c == '}' || c == '=' || c == '\'') break;
        raw += static_cast<char>(c);
        ++at_;
      }
    }
    // Replacement runs after tokenizing and unquoting, so braces or quotes in a replaced text are
    // never re-split into tokens.
    return Replace(raw, &token->text);
  }

  // Names are matched in upper case, so "%module%" finds an entry added as "Module". "%%" (an
  // empty name) writes one '%'. A '%' with no closing partner, or a name without an entry, fails
  // the whole read. Lead bytes carry their trail byte so it is never taken for '%'.
  bool Replace(const std::string& raw, std::string* out) {
    for (size_t i = 0; i < raw.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      if (qvwin::detail::IsLeadByte(c) && i + 1 < raw.size()) {
        *out += raw[i];
        *out += raw[++i];
        continue;
      }
      if (c != '%') {
        *out += static_cast<char>(c);
        continue;
      }
      const size_t close = raw.find('%', i + 1);
      if (close == std::string::npos) return Fail();
      std::string name;
      for (size_t k = i + 1; k < close; ++k) name += static_cast<char>(std::toupper(static_cast<unsigned char>(raw[k])));
      if (name.empty()) {
        *out += '%';
      } else {
        auto found = replacements_.find(name);
        if (found == replacements_.end()) return Fail();
        *out += found->second;
      }
      // Moves to the closing '%'; the loop's ++i then steps past it.
      i = close;
    }
    return true;
  }

  // Clears ok_ and moves the cursor to the end, so every later Next returns false and the
  // recursive reads unwind. It returns false so callers can write "return Fail()".
  bool Fail() {
    ok_ = false;
    at_ = script_.size();
    return false;
  }

  const std::string& script_;
  const std::map<std::string, std::string>& replacements_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Each value is written with its parsed type and byte count; an empty name targets the key's
// default value.
void SetValues(HKEY key, const std::vector<ScriptValue>& values) {
  for (const ScriptValue& value : values) {
    RegSetValueExA(key, value.name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                   static_cast<DWORD>(value.data.size()));
  }
}

// ForceRemove deletes the existing tree before recreating it, so values absent from the script
// vanish; Delete only deletes. RegCreateKeyExA opens or creates the key. If that fails, this key
// and its subtree are skipped, and the caller goes on with the siblings. Children are registered
// through the open handle before it is closed.
void Register(HKEY parent, const ScriptKey& key) {
  if (key.mark == Mark::kDelete || key.mark == Mark::kForceRemove) RegDeleteTreeA(parent, key.name.c_str());
  if (key.mark == Mark::kDelete) return;
  HKEY opened = nullptr;
  if (RegCreateKeyExA(parent, key.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  SetValues(opened, key.values);
  for (const ScriptKey& child : key.keys) Register(opened, child);
  RegCloseKey(opened);
}

// Any key not marked NoRemove, unmarked ones included, is deleted with its whole subtree, and its
// children are not visited. A NoRemove key stays: only its listed values are deleted, then each
// child follows the same rule. A NoRemove key that cannot be opened is skipped.
void Unregister(HKEY parent, const ScriptKey& key) {
  if (key.mark != Mark::kNoRemove) {
    RegDeleteTreeA(parent, key.name.c_str());
    return;
  }
  HKEY opened = nullptr;
  if (RegOpenKeyExA(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return;
  for (const ScriptValue& value : key.values) RegDeleteValueA(opened, value.name.c_str());
  for (const ScriptKey& child : key.keys) Unregister(opened, child);
  RegCloseKey(opened);
}

// A null pointer gives an empty string. This upper-cases byte by byte, as Replace does for names
// read from a script, so both sides of the lookup agree.
std::string Upper(LPCSTR text) {
  std::string upper;
  for (const char* c = text; c && *c; ++c) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return upper;
}

}  // namespace

// A null or empty name and a null item are refused; an empty item is accepted. Names differing
// only in case share one entry, so "Module" and then "MODULE" leave the second text.
HRESULT CRegObject::AddReplacement(LPCSTR key, LPCSTR item) {
  if (key == nullptr || *key == '\0' || item == nullptr) return E_INVALIDARG;
  m_replacements[Upper(key)] = item;
  return S_OK;
}

HRESULT CRegObject::ClearReplacements() {
  m_replacements.clear();
  return S_OK;
}

HRESULT CRegObject::StringRegister(LPCSTR script) { return script ? Apply(script, true) : E_INVALIDARG; }
HRESULT CRegObject::StringUnregister(LPCSTR script) { return script ? Apply(script, false) : E_INVALIDARG; }

HRESULT CRegObject::ResourceRegister(LPCSTR resourceFile, UINT id, LPCSTR type) {
  return ApplyResource(resourceFile, id, type, true);
}

HRESULT CRegObject::ResourceUnregister(LPCSTR resourceFile, UINT id, LPCSTR type) {
  return ApplyResource(resourceFile, id, type, false);
}

// GetModuleHandleA finds only modules already loaded in the process. The resource is copied into a
// string of exactly SizeofResource bytes, so the script needs no terminating zero.
HRESULT CRegObject::ApplyResource(LPCSTR resourceFile, UINT id, LPCSTR type, bool reg) {
  if (resourceFile == nullptr || type == nullptr) return E_INVALIDARG;
  HMODULE module = GetModuleHandleA(resourceFile);
  if (module == nullptr) return E_FAIL;
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (resource == nullptr) return E_FAIL;
  const void* text = LockResource(LoadResource(module, resource));
  if (text == nullptr) return E_FAIL;
  return Apply(std::string(static_cast<const char*>(text), SizeofResource(module, resource)), reg);
}

// The whole script is parsed before any registry call, so a syntax error or a missing replacement
// changes nothing. Once parsing succeeds, roots apply in script order and the result is S_OK
// whatever the individual registry calls return.
HRESULT CRegObject::Apply(const std::string& script, bool reg) {
  std::vector<ScriptRoot> roots;
  if (!Reader(script, m_replacements).ReadAll(&roots)) return E_FAIL;
  for (const ScriptRoot& root : roots) {
    for (const ScriptKey& key : root.keys) reg ? Register(root.root, key) : Unregister(root.root, key);
  }
  return S_OK;
}
