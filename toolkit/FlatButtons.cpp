#include "FlatButtons.h"

#include "ScreenAhead.h"
#include "ScreenCopy.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The face in Face with a one-pixel frame just inside R: three overlapping fills,
// each one call of Qt's span filler. A rectangle stroked with a pen goes through the
// path stroker instead, which cost more than the whole face on every eyedropper
// tick, and at a scale of 2 it left the frame lopsided. A repaint that lies inside
// the face (a new colour) fills only what it repaints.
void FillFramed(QPainter& P, const QRect& R, const QRect& Dirty, const QColor& Face, const QColor& TopLeft,
                const QColor& BottomRight)
{
    const QRect Inner = R.adjusted(1, 1, -1, -1);
    if (Inner.isValid() && Inner.contains(Dirty)) {
        P.fillRect(Dirty, Face);
        return;
    }
    P.fillRect(R, BottomRight);
    if (const QRect Upper = R.adjusted(0, 0, -1, -1); Upper.isValid())
        P.fillRect(Upper, TopLeft);
    if (Inner.isValid())
        P.fillRect(Inner, Face);
}

} // namespace

TFlatButtonBase::TFlatButtonBase(QWidget* Parent)
    : QAbstractButton(Parent), TControl(static_cast<QWidget&>(*this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_Hover);
    // Every pixel is ours (the frame and the face are filled), so the form beneath is
    // not painted first: the eyedropper repaints this button on every new colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, static_cast<TObject*>(this)); });
}

TColor TFlatButtonBase::FaceColor() const
{
    if (!isEnabled())
        return Color();
    if (isDown())
        return FColorDown;
    return underMouse() ? FColorFocused : Color();
}

// Color fills the face inside the frame, and only while the button is neither hovered
// nor held down (then the face has a colour of its own).
QRect TFlatButtonBase::ColorArea() const
{
    const bool OwnFace = isEnabled() && (isDown() || underMouse());
    return OwnFace ? QRect() : rect().adjusted(1, 1, -1, -1);
}

// A face without a caption is one colour: the server fills what is seen of it, in
// the pixels Qt would fill.
bool TFlatButtonBase::ShowColorOnScreen(const QRect& Area)
{
    // A colour with alpha is blended by Qt; the server's fill is opaque.
    const QColor Face = ColorToQColor(FaceColor());
    if (!isVisible() || !text().isEmpty() || Face.alpha() != 255)
        return false;
    const ScreenAhead::TRects Shown = ScreenAhead::ShownOnScreen(*this, Area);
    if (Shown.isEmpty())
        return false;
    if (!platform::FillOnScreen(window()->winId(), {Shown.constData(), std::size_t(Shown.size())}, Face.rgb() & 0xFFFFFF))
        return false;
    ScreenAhead::Drawn(*this);
    return true;
}

void TFlatButtonBase::paintEvent(QPaintEvent* E)
{
    QPainter P(this);
    const QRect R = rect();
    const QColor Face = ColorToQColor(FaceColor());
    const bool Raised = isEnabled() && underMouse() && !isDown();
    const bool Sunken = isEnabled() && isDown();
    if (Raised || Sunken)
        FillFramed(P, R, E->rect(), Face, ColorToQColor(Raised ? FColorHighLight : FColorShadow),
                   ColorToQColor(Raised ? FColorShadow : FColorHighLight));
    else
        FillFramed(P, R, E->rect(), Face, ColorToQColor(FColorBorder), ColorToQColor(FColorBorder));
    if (text().isEmpty())
        return;
    P.setFont(font());
    const QRect TextRect = Sunken ? R.translated(1, 1) : R;
    if (isEnabled()) {
        P.setPen(ColorToQColor(FontColor()));
        P.drawText(TextRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    } else { // embossed, as a disabled caption is drawn on a button face
        P.setPen(ColorToQColor(clBtnHighlight));
        P.drawText(TextRect.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
        P.setPen(ColorToQColor(clBtnShadow));
        P.drawText(TextRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void TFlatButtonBase::changeEvent(QEvent* E)
{
    // A disabled control lets presses through to the form beneath.
    if (E->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_NoMousePropagation, isEnabled());
    QAbstractButton::changeEvent(E);
}

bool TFlatButtonBase::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Caption") setText(PropText(V, Prop));
    else if (Prop == "ColorFocused") FColorFocused = TColor(PropNumber(V, Prop));
    else if (Prop == "ColorDown") FColorDown = TColor(PropNumber(V, Prop));
    else if (Prop == "ColorBorder") FColorBorder = TColor(PropNumber(V, Prop));
    else if (Prop == "ColorHighLight") FColorHighLight = TColor(PropNumber(V, Prop));
    else if (Prop == "ColorShadow") FColorShadow = TColor(PropNumber(V, Prop));
    else return TControl::SetProperty(Prop, V);
    update();
    return true;
}


TFlatButton::TFlatButton(QWidget* Parent) : TFlatButtonBase(Parent) { setFocusPolicy(Qt::ClickFocus); }

TFlatSpeedButton::TFlatSpeedButton(QWidget* Parent) : TFlatButtonBase(Parent) { setFocusPolicy(Qt::NoFocus); }
