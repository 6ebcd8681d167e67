// Code page 437 glyphs as UTF-8.
#pragma once
#include <cstdint>
#include <string>

// UTF-8 text of the glyph of byte c (byte 0 as a blank).
const char* cp437_utf8(uint8_t c);
// Unicode code point of the glyph of byte c (byte 0 as a blank).
char32_t cp437_unicode(uint8_t c);
// The bytes as UTF-8 glyphs.
std::string cp437_string(const std::string& bytes);
