/*
 * Builds the About box's description once: a fixed dialog centred on the desktop, holding one
 * picture and binding no events.
 */
#include "Unit1.h"

#include "Image.h"
#include "FormBinding.h"

// Filled by CreateForm in main.
TAbout* About = nullptr;

const TFormDesc& TAbout::Description()
{
    static const TFormDesc Desc{
        "About",
        {{"Caption", "About.."}, {"BorderStyle", "bsDialog"}, {"ClientWidth", 284}, {"ClientHeight", 171},
         {"Color", clBtnFace}, {"Font.Name", "ＭＳ Ｐゴシック"}, {"Font.Height", -12},
         {"Position", "poDesktopCenter"}},
        {},
        {Row(TP_FIELD(TAbout, Image1), nullptr,
             {{"Left", 0}, {"Top", 0}, {"Width", 289}, {"Height", 177}, {"Picture", ":/res/about.png"}})}};
    return Desc;
}
