// The main window's form description: every component in creation order (a later
// one is drawn over an earlier one), with its properties and event bindings.
#include "TavrinPicker.h"

#include "FlatButtons.h"
#include "FormBinding.h"
#include "Image.h"
#include "Label.h"
#include "Menus.h"
#include "PageControl.h"
#include "ScrollBar.h"
#include "Shape.h"
#include "SpinEdit.h"
#include "Timer.h"

namespace {

using F = TFrmMain;
using THandlerOf = void (TFrmMain::*)(TObject*);
template <class C>
using TFieldOf = C* TFrmMain::*;

// One spelling of the font for the form and both copy buttons; the About box writes the same
// literal itself, so a change here does not reach it.
const char* const FormFont = "ＭＳ Ｐゴシック";

// A colour swatch: a label on the form itself (no parent) at x 12, 73 x 29, filled with Color. Min
// and max constraints equal to the size keep it from being resized, and ParentColor false lets its
// own Color show.
TComponentDesc Swatch(const char* Name, TFieldOf<TLabel> Field, int Top, TColor Color)
{
    return Row(Name, Field, nullptr,
               {{"Left", 12}, {"Top", Top}, {"Width", 73}, {"Height", 29}, {"Color", Color},
                {"ParentColor", false}, {"Constraints.MinWidth", 73}, {"Constraints.MaxWidth", 73},
                {"Constraints.MinHeight", 29}, {"Constraints.MaxHeight", 29}});
}

// Both copy buttons share x 96 and 113 x 21. The callers put them at Top 30 and 89, 8 px below the
// swatches at 22 and 81, with tab orders 0 and 1 ahead of the page control's 2. The click handler
// is always bound.
TComponentDesc CopyButton(const char* Name, TFieldOf<TFlatButton> Field, int Top, int TabOrder, THandlerOf OnClick)
{
    return Row(Name, Field, nullptr,
               {{"Left", 96}, {"Top", Top}, {"Width", 113}, {"Height", 21},
                {"Caption", "クリップボードに転送"}, {"Color", clBtnFace}, {"ColorFocused", clBtnFace},
                {"ParentColor", false}, {"Font.Name", FormFont}, {"Font.Height", -12},
                {"Font.Color", clWindowText}, {"TabOrder", TabOrder}},
               On(&TFlatButton::OnClick, OnClick));
}

// A bold channel caption on TabSheet1 at x 6, with its own width and colour. Its parent is found
// by the name TabSheet1, a row that Description lists before the three labels.
TComponentDesc ChannelLabel(const char* Name, TFieldOf<TLabel> Field, int Top, int Width, const char* Caption,
                            TColor Color)
{
    return Row(Name, Field, "TabSheet1",
               {{"Left", 6}, {"Top", Top}, {"Width", Width}, {"Height", 13}, {"Caption", Caption},
                {"Font.Height", -13}, {"Font.Style", "fsBold"}, {"Font.Color", Color}});
}

// A channel's bar on TabSheet1 at x 96, ranging 0 to 255 and starting at 0. SmallChange and
// LargeChange of 1 make an arrow click and a track click each move it by one. Callers give tab
// orders 0 to 2.
TComponentDesc ChannelBar(const char* Name, TFieldOf<TScrollBar> Field, int Top, int TabOrder, THandlerOf OnChange)
{
    return Row(Name, Field, "TabSheet1",
               {{"Left", 96}, {"Top", Top}, {"Width", 193}, {"Height", 18}, {"Min", 0}, {"Max", 255},
                {"Position", 0}, {"SmallChange", 1}, {"LargeChange", 1}, {"TabOrder", TabOrder}},
               On(&TScrollBar::OnChange, OnChange));
}

// The channel's spin edit sits left of its bar at x 48, with the same Top (32, 64 or 96) and the
// same 0 to 255 range, so the two can mirror each other. Tab orders 3 to 5 follow the bars.
TComponentDesc ChannelSpin(const char* Name, TFieldOf<TSpinEdit> Field, int Top, int TabOrder, THandlerOf OnChange)
{
    return Row(Name, Field, "TabSheet1",
               {{"Left", 48}, {"Top", Top}, {"Width", 41}, {"Height", 21}, {"MinValue", 0},
                {"MaxValue", 255}, {"Value", 0}, {"Increment", 1}, {"TabOrder", TabOrder}},
               On(&TSpinEdit::OnChange, OnChange));
}

TComponentDesc MenuItem(const char* Name, TFieldOf<TMenuItem> Field, const char* Parent, const char* Caption,
                        std::vector<TProp> More = {}, THandlerOf OnClick = nullptr)
{
    // Caption always comes first, then the extra properties in the order given.
    std::vector<TProp> Props{{"Caption", Caption}};
    Props.insert(Props.end(), More.begin(), More.end());
    // Without a handler the row carries no binding; File1, Copy1 and Help1 take this path as
    // headers of their submenus.
    if (OnClick)
        return Row(Name, Field, Parent, Props, On(&TMenuItem::OnClick, OnClick));
    return Row(Name, Field, Parent, Props);
}

} // namespace

const TFormDesc& TFrmMain::Description()
{
    // Built once on first use and kept for the program's life, so every call returns the same
    // object. The form's Menu names MainMenu1 and ActivePage names TabSheet1, rows listed later.
    // KeyPreview lets the form see keys before the focused control. The eyedropper button and its
    // caption label share ftbSpoitClick, and the Copy menu items reuse the copy buttons' handlers.
    static const TFormDesc Desc{
        "FrmMain",
        {{"Caption", "Tavrin Picker"}, {"Left", 211}, {"Top", 184}, {"Width", 347}, {"Height", 345},
         {"Color", clBtnFace}, {"Font.Name", FormFont}, {"Font.Height", -12}, {"KeyPreview", true},
         {"Menu", "MainMenu1"}, {"Icon", ":/res/tpicker.png"}},
        FormEvents<F>(On(&TForm::OnCreate, &F::FormCreate), On(&TForm::OnDestroy, &F::FormDestroy),
                      On(&TForm::OnKeyDown, &F::FormKeyDown), On(&TForm::OnMouseDown, &F::FormMouseDown)),
        {
            Swatch(TP_FIELD(F, Label1), 22, clActiveCaption),
            [] {
                // The web-safe swatch starts as the common swatch, then gains its hint. The lambda
                // runs at once so the row can be edited inside the list, and ParentShowHint false
                // keeps the form's setting from overriding ShowHint.
                TComponentDesc D = Swatch(TP_FIELD(F, lblSWebSafe), 81, 4210816);
                D.Props.insert(D.Props.end(), {{"Hint", "Webセーフカラーはどんな環境でも安心して使える色です"},
                                               {"ShowHint", true}, {"ParentShowHint", false}});
                return D;
            }(),
            Row(TP_FIELD(F, lblHtmlCode), nullptr,
                {{"Left", 107}, {"Top", 14}, {"Width", 28}, {"Height", 12}, {"Caption", "code"},
                 {"Font.Style", "fsBold"}}),
            Row(TP_FIELD(F, lblWebSafe), nullptr,
                {{"Left", 106}, {"Top", 72}, {"Width", 44}, {"Height", 12}, {"Caption", "wscode"},
                 {"Font.Style", "fsBold"}}),
            Row(TP_FIELD(F, Label5), nullptr,
                {{"Left", 11}, {"Top", 66}, {"Width", 86}, {"Height", 12}, {"Caption", "Webセーフカラー"}}),
            Row(TP_FIELD(F, Shape1), nullptr,
                {{"Left", 11}, {"Top", 58}, {"Width", 198}, {"Height", 1}, {"Pen.Color", clGray}}),
            Row(TP_FIELD(F, Label7), nullptr,
                {{"Left", 11}, {"Top", 8}, {"Width", 24}, {"Height", 12}, {"Caption", "通常"}}),
            Row(TP_FIELD(F, ftbSpoit), nullptr,
                {{"Left", 232}, {"Top", 13}, {"Width", 81}, {"Height", 73}, {"Hint", "画面上の色を取得します"},
                 {"ColorFocused", cl3DLight}, {"ColorShadow", 8421440}, {"ShowHint", true},
                 {"ParentShowHint", false}},
                On(&TFlatSpeedButton::OnClick, &F::ftbSpoitClick)),
            Row(TP_FIELD(F, lblMsg), nullptr,
                {{"Left", 245}, {"Top", 96}, {"Width", 4}, {"Height", 12}, {"Font.Color", clMaroon}}),
            Row(TP_FIELD(F, lblSpoitMsg), nullptr,
                {{"Left", 252}, {"Top", 44}, {"Width", 40}, {"Height", 12}, {"Caption", "スポイト"}},
                On(&TLabel::OnClick, &F::ftbSpoitClick)),
            CopyButton(TP_FIELD(F, fbtHTML), 30, 0, &F::fbtHTMLClick),
            CopyButton(TP_FIELD(F, fbtWebSafe), 89, 1, &F::fbtWebSafeClick),
            Row(TP_FIELD(F, PageControl1), nullptr,
                {{"Left", 12}, {"Top", 120}, {"Width", 313}, {"Height", 172}, {"ActivePage", "TabSheet1"},
                 {"TabOrder", 2}},
                On(&TPageControl::OnChange, &F::PageControl1Change)),
            Row(TP_FIELD(F, TabSheet1), "PageControl1", {{"Caption", "RGB"}}),
            ChannelLabel(TP_FIELD(F, Label2), 36, 24, "Red", clRed),
            ChannelLabel(TP_FIELD(F, Label3), 69, 40, "Green", clGreen),
            ChannelLabel(TP_FIELD(F, Label4), 101, 29, "Blue", clBlue),
            ChannelBar(TP_FIELD(F, sclRed), 32, 0, &F::sclRedChange),
            ChannelBar(TP_FIELD(F, sclGreen), 64, 1, &F::sclGreenChange),
            ChannelBar(TP_FIELD(F, sclBlue), 96, 2, &F::sclBlueChange),
            ChannelSpin(TP_FIELD(F, spnR), 32, 3, &F::spnRChange),
            ChannelSpin(TP_FIELD(F, spnG), 64, 4, &F::spnGChange),
            ChannelSpin(TP_FIELD(F, spnB), 96, 5, &F::spnBChange),
            Row(TP_FIELD(F, TabSheet2), "PageControl1", {{"Caption", "Webセーフカラー"}}),
            Row(TP_FIELD(F, Image1), "TabSheet2",
                {{"Left", 50}, {"Top", 12}, {"Width", 201}, {"Height", 121},
                 {"Hint", "クリックすると色を取得できます"}, {"ShowHint", true}, {"ParentShowHint", false},
                 {"Picture", ":/res/palette.png"}},
                On(&TImage::OnMouseDown, &F::Image1MouseDown)),
            Row(TP_FIELD(F, MainMenu1), nullptr, {}),
            MenuItem(TP_FIELD(F, File1), "MainMenu1", "ファイル(&F)"),
            MenuItem(TP_FIELD(F, Exit1), "File1", "終了(&X)", {}, &F::Exit1Click),
            MenuItem(TP_FIELD(F, Copy1), "MainMenu1", "コピー(&C)"),
            MenuItem(TP_FIELD(F, HTML1), "Copy1", "HTMLカラーコードをコピー", {{"ShortCut", 16471}}, &F::fbtHTMLClick),
            MenuItem(TP_FIELD(F, Web1), "Copy1", "Webセーフカラーをコピー", {{"ShortCut", 16467}}, &F::fbtWebSafeClick),
            MenuItem(TP_FIELD(F, Help1), "MainMenu1", "ヘルプ(&H)"),
            MenuItem(TP_FIELD(F, Web2), "Help1", "作者のWebサイトへ", {}, &F::Web2Click),
            MenuItem(TP_FIELD(F, About1), "Help1", "バージョン情報(&A)", {}, &F::About1Click),
            Row(TP_FIELD(F, Timer1), nullptr, {{"Interval", 10}, {"Enabled", true}},
                On(&TTimer::OnTimer, &F::Timer1Timer)),
        }};
    return Desc;
}
