#pragma once
// The interfaces our controls hand to Qt's accessibility layer, made by the factory
// that InstallAccessibility registers.
class QAccessibleInterface;
class QPoint;
class QWidget;
class TFlatButtonBase;
class TImage;
class TLabel;
class TSpinEdit;

QAccessibleInterface* NewAccessibleLabel(TLabel& Label);
QAccessibleInterface* NewAccessibleFlatButton(TFlatButtonBase& Button);
QAccessibleInterface* NewAccessibleImage(TImage& Image);
QAccessibleInterface* NewAccessibleSpinEdit(TSpinEdit& Edit);

// Whether an action may act on W now: a person could reach it, shown, enabled and not
// behind another window's modal showing.
bool ActionAllowed(const QWidget& W);
// A left press and release at P in W's coordinates, delivered as the mouse's are.
void PressAt(QWidget& W, const QPoint& P);
