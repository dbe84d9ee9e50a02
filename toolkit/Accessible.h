#pragma once
// What assistive technology learns beyond what a control paints: the few facts a
// window gives (which label is a colour swatch, which button is a toggle, the cells
// of a picture, the name of a number field), and the notices the controls send when
// what they expose changes. The interfaces themselves live in Accessible*.cpp.
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TControl;
class TFlatButtonBase;
class TImage;
class TLabel;
class TSpinEdit;

// Registers our interfaces with Qt's accessibility layer; once is enough.
void InstallAccessibility();

// A captionless label that shows a colour: its description is the colour's code.
void DescribeByColor(TLabel& Swatch);
// A button that stands for an on/off mode: exposed as a toggle, checked while IsOn.
void ExposeAsToggle(TFlatButtonBase& Button, std::function<bool()> IsOn);
void AnnounceToggled(TFlatButtonBase& Button);

// The parts of a picture that a press acts on, each with its own name; the action of
// a cell is a press on its centre. Given once, before the picture is shown.
struct TAccessibleCell {
    QRect Area;
    QString Name;
};
void SetAccessibleCells(TImage& Image, std::vector<TAccessibleCell> Cells);

// Names a number field, its edit and its two step buttons after the field's caption.
void NameSpinEdit(TSpinEdit& Edit, const QString& Name);

// Notices from the controls, cheap when no assistive technology listens.
void AnnounceCaption(TLabel& Label, const QString& OldCaption);
void AnnounceColor(TControl& Control);
void AnnounceValue(QWidget& Control, int Value);
