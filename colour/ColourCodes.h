#pragma once
// How a colour is written and snapped, with no window behind it: the HTML code
// "#RRGGBB" in upper-case hexadecimal, and the web-safe level of one channel.
// THTMLColor builds on these and paints the swatch.
#include <QString>
#include <cstdint>

namespace ColourCodes {

QString HtmlCode(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue);
// The web-safe level nearest to a channel: 0, 51, 102, 153, 204 or 255.
std::uint8_t WebSafeLevel(std::uint8_t Channel);

} // namespace ColourCodes
