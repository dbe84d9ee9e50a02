#include "SnappingStyle.h"

#include "LineStretch.h"

#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace {

// Whether the painter lands on device pixels of another size than its own, by a plain
// enlargement (no rotation, no shear): the one case that is snapped.
bool Enlarged(const QPainter* Painter)
{
    const QTransform ToDevice = Painter->deviceTransform();
    return ToDevice.type() <= QTransform::TxScale && ToDevice.m11() > 0 && ToDevice.m22() > 0 &&
           (ToDevice.m11() != 1 || ToDevice.m22() != 1);
}

} // namespace

TSnappingStyle::TSnappingStyle(QStyle* Base) : QProxyStyle(Base) {}

// Draws at scale 1 into an image of the element's logical size, then lays that image,
// stretched by LineStretch, onto the device pixels whose centres the element covers.
template <class Draw>
void TSnappingStyle::Snapped(const QStyleOption* Option, QPainter* Painter, Draw&& DrawOn) const
{
    const QTransform ToDevice = Painter->deviceTransform();
    const QRect Logical = Option->rect;
    if (!Enlarged(Painter) || Logical.isEmpty()) {
        DrawOn(Painter);
        return;
    }
    const QRectF Exact = ToDevice.mapRect(QRectF(Logical));
    const QPoint TopLeft(qRound(Exact.left()), qRound(Exact.top()));
    const QSize Size(qRound(Exact.right()) - TopLeft.x(), qRound(Exact.bottom()) - TopLeft.y());
    if (Size.isEmpty())
        return;

    QImage One(Logical.size(), QImage::Format_ARGB32_Premultiplied);
    One.fill(Qt::transparent);
    {
        QPainter P(&One);
        P.setRenderHints(Painter->renderHints());
        P.setFont(Painter->font());
        P.setPen(Painter->pen());
        P.setBrush(Painter->brush());
        P.setLayoutDirection(Painter->layoutDirection());
        P.translate(-Logical.topLeft());
        DrawOn(&P);
    }
    const int Whole = std::max(1, int(std::floor(std::min(ToDevice.m11(), ToDevice.m22()) + 1e-6)));
    const QImage Stretched = LineStretch::Stretch(One, Size, Whole);

    // Device pixels one for one: undo everything between the world and the device.
    Painter->save();
    Painter->setWorldTransform(ToDevice.inverted() * Painter->worldTransform());
    Painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter->drawImage(TopLeft, Stretched);
    Painter->restore();
}

void TSnappingStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                                   const QWidget* Widget) const
{
    auto Draw = [&](QPainter* P) { QProxyStyle::drawPrimitive(Element, Option, P, Widget); };
    switch (Element) {
    case PE_IndicatorArrowUp: case PE_IndicatorArrowDown: case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight: case PE_IndicatorSpinUp: case PE_IndicatorSpinDown:
        Draw(Painter); // a shape, not a frame: drawn at the device's resolution, as text is
        return;
    default:
        Snapped(Option, Painter, Draw);
    }
}

// A menu item's face and frame snapped, then its text at the device's resolution with
// everything but the text made transparent.
void TSnappingStyle::DrawMenuItem(ControlElement Element, const QStyleOptionMenuItem& Item, QPainter* Painter,
                                  const QWidget* Widget) const
{
    if (!Enlarged(Painter)) {
        QProxyStyle::drawControl(Element, &Item, Painter, Widget);
        return;
    }
    QStyleOptionMenuItem Face = Item;
    Face.text.clear();
    Snapped(&Face, Painter, [&](QPainter* P) { QProxyStyle::drawControl(Element, &Face, P, Widget); });
    if (Item.text.isEmpty())
        return;
    QStyleOptionMenuItem Text = Item;
    for (int Role = 0; Role < QPalette::NColorRoles; ++Role)
        if (!QList<int>{QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText,
                        QPalette::BrightText}.contains(Role))
            for (auto Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                Text.palette.setBrush(Group, QPalette::ColorRole(Role), Qt::transparent);
    QProxyStyle::drawControl(Element, &Text, Painter, Widget);
}

void TSnappingStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                 const QWidget* Widget) const
{
    auto Draw = [&](QPainter* P) { QProxyStyle::drawControl(Element, Option, P, Widget); };
    switch (Element) {
    case CE_TabBarTabShape: case CE_MenuBarEmptyArea: case CE_MenuEmptyArea: case CE_ShapedFrame:
    case CE_PushButtonBevel: case CE_ScrollBarAddLine: case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage: case CE_ScrollBarSubPage: case CE_ScrollBarSlider:
    case CE_ScrollBarFirst: case CE_ScrollBarLast: case CE_Splitter: case CE_FocusFrame:
        Snapped(Option, Painter, Draw);
        return;
    case CE_MenuItem: case CE_MenuBarItem:
        if (auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option)) {
            DrawMenuItem(Element, *Item, Painter, Widget);
            return;
        }
        break;
    default:
        break;
    }
    Draw(Painter); // elements with text keep the device's resolution
}

void TSnappingStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                        QPainter* Painter, const QWidget* Widget) const
{
    auto Draw = [&](QPainter* P) { QProxyStyle::drawComplexControl(Control, Option, P, Widget); };
    if (Control != CC_ScrollBar && Control != CC_Slider) {
        Draw(Painter);
        return;
    }
    const auto* Slider = qstyleoption_cast<const QStyleOptionSlider*>(Option);
    if (Control != CC_ScrollBar || !Slider || !Enlarged(Painter)) {
        Snapped(Option, Painter, Draw);
        return;
    }
    // The arrows are shapes: the bar is drawn with them in the buttons' own colour (the
    // style makes its arrow ink half-opaque itself, so transparent ink would not hide
    // them), and they are drawn on top at the device's resolution.
    QStyleOptionSlider Bar = *Slider;
    for (auto Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto Role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            Bar.palette.setColor(Group, Role, Bar.palette.color(Group, QPalette::Button));
    Snapped(&Bar, Painter, [&](QPainter* P) { QProxyStyle::drawComplexControl(Control, &Bar, P, Widget); });
    DrawScrollBarArrows(*Option, Painter, Widget);
}

// A scroll bar's arrows as the wrapped style draws them at the device's resolution.
void TSnappingStyle::DrawScrollBarArrows(const QStyleOptionComplex& Bar, QPainter* Painter,
                                         const QWidget* Widget) const
{
    const bool Horizontal = Bar.state & State_Horizontal;
    const bool Reversed = Bar.direction == Qt::RightToLeft && Horizontal;
    const PrimitiveElement Back = Horizontal ? (Reversed ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft)
                                             : PE_IndicatorArrowUp;
    const PrimitiveElement Forward = Horizontal ? (Reversed ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight)
                                                : PE_IndicatorArrowDown;
    for (const auto& [Part, Towards] : {std::pair(SC_ScrollBarSubLine, Back), std::pair(SC_ScrollBarAddLine, Forward)}) {
        if (!(Bar.subControls & Part))
            continue;
        QStyleOption Arrow = Bar;
        Arrow.rect = subControlRect(CC_ScrollBar, &Bar, Part, Widget);
        QProxyStyle::drawPrimitive(Towards, &Arrow, Painter, Widget);
    }
}
