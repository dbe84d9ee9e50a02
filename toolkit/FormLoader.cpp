/*
 * Builds a form from its description in a fixed order: form properties, then each component in row
 * order (created, named, registered, given its properties), then field assignment and Loaded
 * calls, then event binding. Handlers are bound only after loading, so property setters run none
 * of them. Finally it chains the Tab order, focuses the first control and fires OnCreate.
 */
#include "FormLoader.h"

#include "Form.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fault(const std::string& What) { throw std::logic_error("form description: " + What); }

void ApplyProps(TComponent& C, const std::vector<TProp>& Props, const char* Owner)
{
    for (const TProp& P : Props)
        if (!C.SetProperty(P.Name, P.Value))
            Fault(std::string(Owner) + " has no property " + P.Name);
}

// Controls in tab order: each parent's children by TabOrder, a container followed by
// its own children, as the Tab key visits them.
void CollectTabOrder(TForm& Form, QWidget* Parent, QList<QWidget*>& Order)
{
    QList<TControl*> Children;
    for (TComponent* C : Form.Components())
        if (auto* Control = dynamic_cast<TControl*>(C); Control && Control->Widget().parentWidget() == Parent)
            Children << Control;
    std::stable_sort(Children.begin(), Children.end(),
                     [](TControl* A, TControl* B) { return A->TabOrder() < B->TabOrder(); });
    for (TControl* Control : Children) {
        // A control that takes no Tab focus is left out, but its children are still visited.
        if (QWidget* Focus = Control->FocusWidget(); Focus->focusPolicy() & Qt::TabFocus)
            Order << Focus;
        for (QWidget* Holder : Control->ChildHolders())
            CollectTabOrder(Form, Holder, Order);
    }
}

} // namespace

void LoadForm(TForm& Form, const TFormDesc& Desc)
{
    Form.Name = QString::fromUtf8(Desc.Name);
    Form.setObjectName(Form.Name);
    ApplyProps(Form, Desc.Props, Desc.Name);
    QList<TComponent*> Made;
    for (const TComponentDesc& D : Desc.Components) {
        TComponent* Parent = nullptr;
        // A parent is looked up among components made so far, so it must come in an earlier row.
        if (D.Parent && !(Parent = Form.FindComponent(QString::fromUtf8(D.Parent))))
            Fault(std::string(D.Name) + ": no parent " + D.Parent);
        if (Form.FindComponent(QString::fromUtf8(D.Name)))
            Fault(std::string("two components named ") + D.Name);
        TComponent* C = D.Create({Form, *Form.Surface(), Parent});
        C->Name = QString::fromUtf8(D.Name);
        C->Object()->setObjectName(C->Name);
        Form.AddComponent(C);
        Made << C;
        ApplyProps(*C, D.Props, D.Name);
    }
    // Each row makes exactly one component, so Made[I] belongs to row I.
    for (qsizetype I = 0; I < Made.size(); ++I)
        Desc.Components[std::size_t(I)].Assign(Form, *Made[I]);
    for (TComponent* C : Form.Components())
        C->Loaded();
    Form.Loaded();

    for (const TFormAction& Bind : Desc.Events)
        Bind(Form, Form);
    for (qsizetype I = 0; I < Made.size(); ++I)
        for (const TFormAction& Bind : Desc.Components[std::size_t(I)].Events)
            Bind(Form, *Made[I]);

    QList<QWidget*> Order;
    CollectTabOrder(Form, Form.Surface(), Order);
    for (qsizetype I = 1; I < Order.size(); ++I)
        QWidget::setTabOrder(Order[I - 1], Order[I]);
    if (!Order.isEmpty())
        Order.first()->setFocus();

    // OnCreate runs last, with every field, handler and the focus already in place.
    Fire(Form.OnCreate, static_cast<TObject*>(&Form));
}
