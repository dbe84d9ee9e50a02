#include "Label.h"

#include "Accessible.h"
#include "ScreenAhead.h"
#include "ScreenCopy.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>

TLabel::TLabel(QWidget* Parent) : QWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    setAttribute(Qt::WA_NoMousePropagation); // a press on a label is not a press on the form
    SetTransparent(false);
}

// An opaque label fills its whole rectangle, so what lies beneath it (the form, the
// eyedropper's button) is not painted first.
void TLabel::SetTransparent(bool V)
{
    FTransparent = V;
    FPictures.Forget();
    setAttribute(Qt::WA_OpaquePaintEvent, !V);
    update();
}

void TLabel::SetCaption(const QString& V)
{
    if (V == FCaption)
        return;
    const QString Old = std::exchange(FCaption, V);
    FLineTexts.clear();
    FPictures.Forget();
    AdjustSize();
    update();
    AnnounceCaption(*this, Old);
}

QStringList TLabel::Lines() const
{
    QString Text = FCaption;
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text.split(QLatin1Char('\n'));
}

// Shaping is the dear part of drawing text. The lines keep their layout until the
// caption or the font changes, so a label whose colour changes on every eyedropper
// tick repaints without shaping its caption again.
const QList<QStaticText>& TLabel::LineTexts()
{
    if (FLineTexts.isEmpty()) {
        for (const QString& Line : Lines()) {
            QStaticText Text(Line);
            Text.setTextFormat(Qt::PlainText);
            Text.prepare(QTransform(), font());
            FLineTexts << Text;
        }
    }
    return FLineTexts;
}

void TLabel::AdjustSize()
{
    if (!FAutoSize)
        return;
    const QFontMetrics Metrics(font());
    int W = 0;
    const QStringList All = Lines();
    for (const QString& Line : All)
        W = std::max(W, Metrics.horizontalAdvance(Line.isEmpty() && All.size() == 1 ? QStringLiteral(" ") : Line));
    int H = Metrics.height() * int(All.size());
    if (FMinWidth) W = std::max(W, FMinWidth);
    if (FMaxWidth) W = std::min(W, FMaxWidth);
    if (FMinHeight) H = std::max(H, FMinHeight);
    if (FMaxHeight) H = std::min(H, FMaxHeight);
    resize(W, H);
}

bool TLabel::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Caption") SetCaption(PropText(V, Prop));
    else if (Prop == "AutoSize") { FAutoSize = PropFlag(V, Prop); AdjustSize(); }
    else if (Prop == "Transparent") SetTransparent(PropFlag(V, Prop));
    else if (Prop == "Constraints.MinWidth") FMinWidth = int(PropNumber(V, Prop));
    else if (Prop == "Constraints.MaxWidth") FMaxWidth = int(PropNumber(V, Prop));
    else if (Prop == "Constraints.MinHeight") FMinHeight = int(PropNumber(V, Prop));
    else if (Prop == "Constraints.MaxHeight") FMaxHeight = int(PropNumber(V, Prop));
    else return TControl::SetProperty(Prop, V);
    return true;
}


// An opaque label that shows the eyedropper's reading repaints on every new colour,
// and its caption's glyphs are most of that: a colour it has shown lately is copied
// back from what Qt drew then. A label without text is a fill, cheaper than a copy.
bool TLabel::Keepable() const { return !FTransparent && isEnabled() && !FCaption.trimmed().isEmpty(); }

// The colours as drawn: a system colour follows the palette.
std::uint64_t TLabel::PictureKey() const
{
    return std::uint64_t(ColorToQColor(Color()).rgb()) << 32 | ColorToQColor(FontColor()).rgb();
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    const bool Keep = Keepable();
    QBackingStore* Store = window()->backingStore();
    const QPaintDevice* Device = Store ? Store->paintDevice() : nullptr;
    const WId Window = nativeParentWidget() == window() ? window()->internalWinId() : 0;
    if (Keep && FPictures.Restore(P, rect(), PictureKey(), Device, Window))
        return;
    Draw(P);
    if (Keep)
        FPictures.Keep(P, rect(), PictureKey(), Device);
}

// A colour shown lately: the server copies what Qt drew for it into the window.
bool TLabel::ShowColorOnScreen(const QRect& Area)
{
    if (!isVisible() || Area != rect() || !Keepable())
        return false;
    // A copy of the whole picture: only where all of the label is to be seen. The
    // pictures remember where they were taken, and Show copies only to that place.
    const ScreenAhead::TRects Shown = ScreenAhead::ShownOnScreen(*this, rect());
    if (Shown.size() != 1 || !FPictures.Show(window()->winId(), Shown[0], PictureKey()))
        return false;
    ScreenAhead::Drawn(*this);
    return true;
}

void TLabel::Draw(QPainter& P)
{
    if (!FTransparent)
        P.fillRect(rect(), ColorToQColor(Color()));
    P.setFont(font());
    const int LineHeight = QFontMetrics(font()).height();
    const QList<QStaticText>& Texts = LineTexts();
    auto DrawText = [&](int Dx, int Dy) {
        for (int I = 0; I < Texts.size(); ++I) {
            // Each line in a box of its own, clipped to it when it overflows, as
            // QPainter::drawText does with a box.
            const QRect Box(Dx, Dy + I * LineHeight, width(), LineHeight);
            const QSizeF Size = Texts[I].size();
            const bool Clip = Size.width() > Box.width() || Size.height() > Box.height();
            if (Clip) {
                P.save();
                P.setClipRect(Box, Qt::IntersectClip);
            }
            P.drawStaticText(Box.topLeft(), Texts[I]);
            if (Clip)
                P.restore();
        }
    };
    if (isEnabled()) {
        P.setPen(ColorToQColor(FontColor()));
        DrawText(0, 0);
    } else { // embossed, as disabled text is drawn on a button face
        P.setPen(ColorToQColor(clBtnHighlight));
        DrawText(1, 1);
        P.setPen(ColorToQColor(clBtnShadow));
        DrawText(0, 0);
    }
}

void TLabel::mousePressEvent(QMouseEvent* E)
{
    FPressed = E->button() == Qt::LeftButton;
    E->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* E)
{
    const bool Click = FPressed && E->button() == Qt::LeftButton && rect().contains(E->position().toPoint());
    FPressed = false;
    E->accept();
    if (Click)
        Fire(OnClick, static_cast<TObject*>(this));
}

void TLabel::changeEvent(QEvent* E)
{
    if (E->type() == QEvent::FontChange) {
        FLineTexts.clear();
        FPictures.Forget();
        AdjustSize();
    }
    // A disabled control lets presses through to the form beneath, as a disabled
    // control is skipped when the form looks for the control under the pointer.
    if (E->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_NoMousePropagation, isEnabled());
    QWidget::changeEvent(E);
}
