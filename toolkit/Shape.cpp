#include "Shape.h"

#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    setAttribute(Qt::WA_NoMousePropagation);
}

bool TShape::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Pen.Color") FPenColor = TColor(PropNumber(V, Prop));
    else if (Prop == "Brush.Color") FBrushColor = TColor(PropNumber(V, Prop));
    else return TControl::SetProperty(Prop, V);
    update();
    return true;
}

// The outline is one logical pixel on every side, so it is filled, not stroked: a
// stroked pen stays one device pixel wide at any scale and leaves the brush showing
// beside it. A shape one pixel high is all outline.
void TShape::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    P.fillRect(rect(), ColorToQColor(FPenColor));
    if (const QRect Inside = rect().adjusted(1, 1, -1, -1); Inside.isValid())
        P.fillRect(Inside, ColorToQColor(FBrushColor));
}
