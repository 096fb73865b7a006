// Where a page and its parts come from: addresses resolved against the page's own, and the bytes
// of an http or https URL (answer 200 only), a file:// URL or a Windows path. Internal to the
// WebBrowser stand-in.
#pragma once

#include <cstddef>
#include <string>

namespace qvwin::ole::detail {

// A page, style sheet or picture larger than this is not shown.
constexpr size_t kMaxResourceBytes = 8u * 1024 * 1024;

// An http or https URL (any letter case).
bool IsWebAddress(const std::string& address);
// A scheme other than http, https and file ("javascript:", "mailto:"): nothing to load.
bool HasForeignScheme(const std::string& address);

// The absolute form of `reference` against the address of the page (both in the ANSI code page;
// an empty base keeps the reference). Web references lose their fragment; "../" and "./"
// segments are resolved.
std::string ResolveAddress(const std::string& base, const std::string& reference);

// The bytes an address names; false when it cannot be read, is not answered with 200 or is
// larger than kMaxResourceBytes.
bool LoadResource(const std::string& address, std::string* bytes);

// The text of a page or sheet as UTF-8: kept when it is valid UTF-8 (a byte-order mark is
// dropped), else read as the ANSI code page (GBK).
std::string TextAsUtf8(const std::string& bytes);

}  // namespace qvwin::ole::detail
