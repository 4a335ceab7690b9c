/*
 * The lead byte sets the length and the least code point allowed; each continuation byte adds six
 * bits.
 */
#include "checks/utf8.h"

namespace velkaro {

Utf8Character NextUtf8(std::string_view text) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, least = 0x10000;
  }
  constexpr Utf8Character kInvalid = {U'\uFFFD', 1, false};
  if (length == 0 || length > text.size()) return kInvalid;
  // The lead keeps 7 - length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is invalid as overlong.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kInvalid;
  return {c, length, true};
}

}  // namespace velkaro
