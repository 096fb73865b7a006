// The JSON text of the framed messages: the compact form of the message writer and a bounded
// reader. Texts are the program's multibyte bytes (GBK) and pass both ways unconverted.
#pragma once

#include <cstddef>
#include <string>

#include <json/value.h>

namespace NEngine {

// Members sorted by name, no spaces, a final "\n". Strings are written byte for byte; only '"',
// '\\' and control characters are escaped (a GBK character whose trail byte is '\\' comes out
// with that byte doubled). Reals take 16 significant digits.
std::string WriteCompactJson(const Json::Value& value);

// Parses text[0, length) into value (comments allowed, not kept; nesting deeper than
// kJsonDepthLimit refused). False on any error; value is then null.
constexpr int kJsonDepthLimit = 128;
bool ParseJsonText(const char* text, size_t length, Json::Value& value);

// Shows the box of a failed type check of a JSON value ("Json解析错误-Framework") with the
// function, the library's message, the source file and the line.
void ShowJsonTypeError(const char* function, const char* message, const char* file, int line);

}  // namespace NEngine
