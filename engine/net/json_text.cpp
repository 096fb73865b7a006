/*
 * Writes JSON values in a compact, sorted form and reads JSON text with a reader limited in
 * nesting depth. WriteValue recurses over the value, using WriteString for strings and member
 * names and WriteReal for reals, and WriteCompactJson adds the final newline. ParseJsonText keeps
 * one reader per thread, built on first use with the options set by MakeReader. ShowJsonTypeError
 * shows a modal box describing a failed type check.
 */
#include "engine/net/json_text.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <json/reader.h>

#include "platform/win32/user/dialogs/msgbox.h"

namespace NEngine {

namespace {

void WriteString(const char* text, size_t length, std::string& out) {
  out += '"';
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// NaN is written as null. Infinities are written as a literal too large for a double.
void WriteReal(double value, std::string& out) {
  if (std::isnan(value)) {
    out += "null";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-1e+9999" : "1e+9999";
    return;
  }
  char text[40];
  // "%.16g" with a final ".0" keeps the value a real when read back: 3.0 prints "3" and becomes
  // "3.0", while 0.5 and 1e+20 are left as printed.
  std::snprintf(text, sizeof text, "%.16g", value);
  out += text;
  // A real stays a real when it is read back.
  bool looksIntegral = true;
  for (const char* p = text; *p; ++p) {
    if (*p == '.' || *p == 'e' || *p == 'E') looksIntegral = false;
  }
  if (looksIntegral) out += ".0";
}

void WriteValue(const Json::Value& value, std::string& out) {
  switch (value.type()) {
    case Json::nullValue: out += "null"; break;
    case Json::intValue: out += std::to_string(value.asLargestInt()); break;
    case Json::uintValue: out += std::to_string(value.asLargestUInt()); break;
    case Json::realValue: WriteReal(value.asDouble(), out); break;
    case Json::booleanValue: out += value.asBool() ? "true" : "false"; break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // A string value whose bytes cannot be obtained is written as an empty string.
      if (value.getString(&begin, &end)) {
        WriteString(begin, static_cast<size_t>(end - begin), out);
      } else {
        out += "\"\"";
      }
      break;
    }
    case Json::arrayValue: {
      out += '[';
      const Json::ArrayIndex size = value.size();
      for (Json::ArrayIndex i = 0; i < size; ++i) {
        if (i) out += ',';
        WriteValue(value[i], out);
      }
      out += ']';
      break;
    }
    case Json::objectValue: {
      out += '{';
      bool first = true;
      // The value keeps its members ordered by name, as the compact writer prints them.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        WriteString(name, static_cast<size_t>(end - name), out);
        out += ':';
        WriteValue(*it, out);
      }
      out += '}';
      break;
    }
  }
}

std::unique_ptr<Json::CharReader> MakeReader() {
  Json::CharReaderBuilder builder;
  // Comments in the text are accepted but not kept. The stack limit makes deeper nesting fail with
  // an exception.
  builder["collectComments"] = false;
  builder["allowComments"] = true;
  builder["stackLimit"] = kJsonDepthLimit;
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

}  // namespace

std::string WriteCompactJson(const Json::Value& value) {
  std::string out;
  WriteValue(value, out);
  out += '\n';
  return out;
}

bool ParseJsonText(const char* text, size_t length, Json::Value& value) {
  // Sockets run on one thread each; a reader per thread keeps them apart.
  thread_local std::unique_ptr<Json::CharReader> reader = MakeReader();
  // The value is reset first, so every return of false leaves it null.
  value = Json::Value();
  if (text == nullptr) return false;
  try {
    // No error text is asked for, so the reason for a failed parse is discarded.
    if (reader->parse(text, text + length, &value, nullptr)) return true;
  } catch (const std::exception&) {
    // A nesting past the limit is reported by an exception.
  }
  value = Json::Value();
  return false;
}

void ShowJsonTypeError(const char* function, const char* message, const char* file, int line) {
  char text[1024];
  // snprintf cuts text beyond 1023 bytes. Null arguments print as empty text.
  std::snprintf(text, sizeof text, "函数:%s()\n错误信息:%s\n文件:%s\n%d:行\n", function ? function : "",
                message ? message : "", file ? file : "", line);
  // The box is modal and blocks the calling thread until it is closed.
  MessageBoxA(nullptr, text, "Json解析错误-Framework", MB_OK);
}

}  // namespace NEngine
