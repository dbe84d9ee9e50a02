#pragma once
// The application's style, drawn on whole device pixels at any scale. At a device
// pixel ratio of 1 it leaves everything to the style it wraps. At any other ratio the
// frames, panels and shapes that carry no text are drawn at scale 1 and enlarged onto
// the device pixels they cover, their lines kept sharp and equally thick (LineStretch);
// text is left to the wrapped style, which draws it at the device's own resolution.
#include <QProxyStyle>

class QStyleOptionMenuItem;

class TSnappingStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style Qt would use otherwise.
    explicit TSnappingStyle(QStyle* Base);

    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget = nullptr) const override;
    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget = nullptr) const override;
    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                            const QWidget* Widget = nullptr) const override;

private:
    void DrawMenuItem(ControlElement Element, const QStyleOptionMenuItem& Item, QPainter* Painter,
                      const QWidget* Widget) const;
    void DrawScrollBarArrows(const QStyleOptionComplex& Bar, QPainter* Painter, const QWidget* Widget) const;
    template <class Draw>
    void Snapped(const QStyleOption* Option, QPainter* Painter, Draw&& DrawAtScaleOne) const;
};
