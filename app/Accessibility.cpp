#include "Accessibility.h"

#include "Accessible.h"
#include "BuildInfo.h"
#include "FlatButtons.h"
#include "HTMLColor.h"
#include "Image.h"
#include "Label.h"
#include "Menus.h"
#include "PageControl.h"
#include "ScrollBar.h"
#include "SpinEdit.h"
#include "TavrinPicker.h"
#include "Timer.h"
#include "Unit1.h"

#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>

namespace {

// The palette picture's grid: 22 columns of 8 x 11 cells behind one-pixel lines,
// 216 colour cells; the rest of the last row is grey filler.
constexpr int PaletteColumns = 22;
constexpr int PaletteCells = 216;
constexpr int CellPitchX = 9, CellPitchY = 12;
constexpr int CellWidth = 8, CellHeight = 11;

// A menu caption without its access key suffix, "(&H)".
QString MenuText(const TMenuItem& Item)
{
    return QString(Item.Caption()).remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
}

// Each cell is named by the code a press on it yields: its pixel, snapped.
std::vector<TAccessibleCell> PaletteCellsOf(const TImage& Image)
{
    std::vector<TAccessibleCell> Cells;
    for (int I = 0; I < PaletteCells; ++I) {
        const QRect Area(I % PaletteColumns * CellPitchX + 1, I / PaletteColumns * CellPitchY + 1, CellWidth,
                         CellHeight);
        const TColor C = Image.Pixel(Area.center().x(), Area.center().y());
        const QString Code = THTMLColor().GetHTMLCode(THTMLColor::WebSafeLevel(RedOf(C)),
                                                      THTMLColor::WebSafeLevel(GreenOf(C)),
                                                      THTMLColor::WebSafeLevel(BlueOf(C)));
        Cells.push_back({Area, Code});
    }
    return Cells;
}

} // namespace

void DescribeForAccessibility(TFrmMain& F)
{
    // The swatches take the heading of their row; the codes read themselves.
    F.Label1->setAccessibleName(F.Label7->Caption());
    F.lblSWebSafe->setAccessibleName(F.Label5->Caption());
    DescribeByColor(*F.Label1);
    DescribeByColor(*F.lblSWebSafe);

    // Both copy buttons show the same caption; the menu says which code each copies.
    F.fbtHTML->setAccessibleDescription(MenuText(*F.HTML1));
    F.fbtWebSafe->setAccessibleDescription(MenuText(*F.Web1));

    // The eyedropper button has no caption of its own: the label over it gives one,
    // the rest caption it shows at start. Its hint stays the description.
    F.ftbSpoit->setAccessibleName(F.lblSpoitMsg->Caption());
    ExposeAsToggle(*F.ftbSpoit, [Timer = F.Timer1] { return Timer->Enabled(); });
    QObject::connect(F.Timer1, &TTimer::EnabledChanged, F.ftbSpoit,
                     [Button = F.ftbSpoit] { AnnounceToggled(*Button); });

    const std::pair<TLabel*, std::pair<TScrollBar*, TSpinEdit*>> Channels[] = {
        {F.Label2, {F.sclRed, F.spnR}}, {F.Label3, {F.sclGreen, F.spnG}}, {F.Label4, {F.sclBlue, F.spnB}}};
    for (const auto& [Caption, Controls] : Channels) {
        Controls.first->setAccessibleName(Caption->Caption());
        NameSpinEdit(*Controls.second, Caption->Caption());
    }

    // The tab bar's scroll buttons (shown only when the tabs do not fit) speak the
    // window's language too.
    for (QToolButton* Scroll : F.PageControl1->tabBar()->findChildren<QToolButton*>())
        Scroll->setAccessibleName(Scroll->objectName() == QLatin1String("ScrollLeftButton")
                                      ? QStringLiteral("左へスクロール")
                                      : QStringLiteral("右へスクロール"));

    F.Image1->setAccessibleName(QStringLiteral("Webセーフカラー 216色"));
    SetAccessibleCells(*F.Image1, PaletteCellsOf(*F.Image1));
}

void DescribeForAccessibility(TAbout& F)
{
    F.Image1->setAccessibleName(QStringLiteral("Tavrin Picker version " TAVRIN_VERSION));
}
