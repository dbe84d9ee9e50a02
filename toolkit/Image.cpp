/*
 * Holds a picture loaded from the description or set in code and paints it unscaled. A press on it
 * is reported with its button, shift state and position in the control's own coordinates.
 */
#include "Image.h"

#include "Keys.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    // A press stops here instead of reaching the form beneath.
    setAttribute(Qt::WA_NoMousePropagation);
}

void TImage::SetPicture(const QImage& Picture)
{
    FPicture = Picture;
    update();
}

TColor TImage::Pixel(int X, int Y) const
{
    if (!FPicture.valid(X, Y))
        return clInvalid;
    const QRgb P = FPicture.pixel(X, Y);
    return RGBToColor(qRed(P), qGreen(P), qBlue(P));
}

bool TImage::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Picture") {
        QImage Loaded(PropText(V, Prop));
        // A file that cannot be read keeps the current picture and reports the property as not
        // set.
        if (Loaded.isNull())
            return false;
        SetPicture(Loaded);
        return true;
    }
    return TControl::SetProperty(Prop, V);
}


void TImage::paintEvent(QPaintEvent*)
{
    if (!FPicture.isNull())
        QPainter(this).drawImage(0, 0, FPicture);
}

void TImage::mousePressEvent(QMouseEvent* E)
{
    E->accept();
    const QPoint At = E->position().toPoint();
    Fire(OnMouseDown, static_cast<TObject*>(this), MouseButtonOf(E->button()),
         ShiftStateOf(E->modifiers(), E->buttons()), At.x(), At.y());
}
