/*
 * Thin THTMLColor members over ColourCodes: the HTML code of a colour, and its web-safe code,
 * which also recolours the main window's web-safe swatch.
 */
#include "HTMLColor.h"

#include "ColourCodes.h"
#include "Graphics.h"
#include "Label.h"
#include "TavrinPicker.h"

QString THTMLColor::GetHTMLCode(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) const
{
    return ColourCodes::HtmlCode(Red, Green, Blue);
}

std::uint8_t THTMLColor::WebSafeLevel(std::uint8_t Channel) { return ColourCodes::WebSafeLevel(Channel); }

QString THTMLColor::GetWebSafeCode(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) const
{
    const std::uint8_t R = WebSafeLevel(Red), G = WebSafeLevel(Green), B = WebSafeLevel(Blue);
    // Each call also sets the swatch to the snapped colour, e.g. 130,0,255 becomes 153,0,255.
    FrmMain->lblSWebSafe->SetColor(RGBToColor(R, G, B));
    return GetHTMLCode(R, G, B);
}
