// Compiled by the tests, never linked. BINDING_CASE 0 is a sound description row;
// every other case is a mistake the compiler must refuse.
#include "FormBinding.h"
#include "Label.h"
#include "ScrollBar.h"

struct TCheckForm : TForm {
    TLabel* Caption = nullptr;
    int* Count = nullptr;
    void Clicked(TObject*) {}
    void Pressed(TObject*, TMouseButton, TShiftState, int, int) {}
};

TComponentDesc CheckedRow()
{
    using F = TCheckForm;
#if BINDING_CASE == 0
    return Row(TP_FIELD(F, Caption), nullptr, {}, On(&TLabel::OnClick, &F::Clicked));
#elif BINDING_CASE == 1 // a handler whose arguments are not the event's
    return Row(TP_FIELD(F, Caption), nullptr, {}, On(&TLabel::OnClick, &F::Pressed));
#elif BINDING_CASE == 2 // an event of another kind of component: a label has no OnChange
    return Row(TP_FIELD(F, Caption), nullptr, {}, On(&TScrollBar::OnChange, &F::Clicked));
#elif BINDING_CASE == 3 // a field that holds no component
    return Row(TP_FIELD(F, Count), nullptr, {});
#elif BINDING_CASE == 4 // a field the form does not have
    return Row(TP_FIELD(F, Caption2), nullptr, {});
#endif
}
