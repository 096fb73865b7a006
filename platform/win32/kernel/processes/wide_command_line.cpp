// GetCommandLineW, CommandLineToArgvW and LocalFree.
#include "platform/win32/kernel/processes/wide_command_line.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/window_state.h"

// This returns a pointer into a heap string that is never freed, so callers may keep the pointer.
// The text is GetCommandLineA converted with AnsiToUtf16.
LPWSTR GetCommandLineW() {
  // Made once, as the command line never changes.
  static std::u16string* line = new std::u16string(qvwin::detail::AnsiToUtf16(GetCommandLineA()));
  return line->data();
}

// The line is split into a vector of strings and then copied into one malloc block. A null or
// empty line yields a single empty program name, so *count is 1.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::u16string> arguments;
  const char16_t* at = commandLine ? commandLine : u"";
  // The program name: up to its closing quote, or the first blank; backslashes are literal.
  std::u16string first;
  if (*at == u'"') {
    for (++at; *at && *at != u'"'; ++at) first.push_back(*at);
    if (*at == u'"') ++at;
  } else {
    for (; *at && *at != u' ' && *at != u'\t'; ++at) first.push_back(*at);
  }
  arguments.push_back(first);
  for (;;) {
    while (*at == u' ' || *at == u'\t') ++at;
    if (!*at) break;
    std::u16string argument;
    bool quoted = false;
    while (*at && (quoted || (*at != u' ' && *at != u'\t'))) {
      size_t slashes = 0;
      // With three backslashes and then a quote, as in a\\\"b, slashes is 3, so one backslash and
      // a literal quote are appended, giving a\"b. With two backslashes, one backslash is kept and
      // the quote toggles quoting instead.
      while (*at == u'\\') {
        ++slashes;
        ++at;
      }
      if (*at == u'"') {
        argument.append(slashes / 2, u'\\');
        if (slashes % 2) {
          argument.push_back(u'"');
        } else if (quoted && at[1] == u'"') {
          // A doubled quote inside quotes is one quote.
          argument.push_back(u'"');
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        argument.append(slashes, u'\\');
        // The character is taken only if it still belongs to the argument. A blank outside quotes
        // is left for the outer loop to skip.
        if (*at && (quoted || (*at != u' ' && *at != u'\t'))) argument.push_back(*at++);
      }
    }
    arguments.push_back(argument);
  }
  // One block, as Windows gives it: the pointers, then the texts; LocalFree frees it.
  size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
  for (const auto& a : arguments) bytes += (a.size() + 1) * sizeof(char16_t);
  auto* block = static_cast<uint8_t*>(std::malloc(bytes));
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto** pointers = reinterpret_cast<LPWSTR*>(block);
  // The text starts right after the pointer array, whose size is a multiple of the pointer size,
  // so the UTF-16 strings are aligned.
  auto* text = reinterpret_cast<char16_t*>(block + (arguments.size() + 1) * sizeof(LPWSTR));
  for (size_t i = 0; i < arguments.size(); ++i) {
    pointers[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(char16_t));
    text += arguments[i].size() + 1;
  }
  pointers[arguments.size()] = nullptr;
  *count = static_cast<int>(arguments.size());
  return pointers;
}

HLOCAL LocalFree(HLOCAL memory) {
  // This matches the malloc in CommandLineToArgvW, and returning null reports success as on
  // Windows.
  std::free(memory);
  return nullptr;
}
