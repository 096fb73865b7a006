// Texts from the servers kept to a length the match hall's panels can hold: cut on a character
// boundary of the GBK text, so the last character is never half a character.
#pragma once

#include <cstddef>
#include <string>

// The longest start of text of at most limit bytes that ends on a character boundary (a lead
// byte 0x81 to 0xFE goes only with the byte after it); a null text is empty.
std::string CutGbk(const char* text, size_t limit);
