// A number field is a plain container of an edit and two step buttons to Qt. This
// interface shows it as a spin box with a value; the edit and the buttons keep Qt's
// own interfaces and get their names from the field's.
#include "Accessible.h"
#include "AccessibleInterfaces.h"
#include "SpinEdit.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QToolButton>

namespace {

class TAccessibleSpinEdit : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleSpinEdit(TSpinEdit& Edit) : QAccessibleWidget(&Edit, QAccessible::SpinBox) {}

    TSpinEdit& Edit() const { return *static_cast<TSpinEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType T) override
    {
        if (T == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(T);
    }
    QString text(QAccessible::Text T) const override
    {
        if (T == QAccessible::Value)
            return Edit().Text();
        return QAccessibleWidget::text(T);
    }

    QVariant currentValue() const override { return Edit().Value(); }
    // As typing the number would: the text changes and OnChange runs.
    void setCurrentValue(const QVariant& V) override
    {
        if (ActionAllowed(Edit()))
            Edit().SetValue(V.toInt());
    }
    QVariant maximumValue() const override { return Edit().MaxValue(); }
    QVariant minimumValue() const override { return Edit().MinValue(); }
    QVariant minimumStepSize() const override { return 1; }
};

} // namespace

QAccessibleInterface* NewAccessibleSpinEdit(TSpinEdit& Edit) { return new TAccessibleSpinEdit(Edit); }

void NameSpinEdit(TSpinEdit& Edit, const QString& Name)
{
    Edit.setAccessibleName(Name);
    Edit.Editor()->setAccessibleName(Name);
    for (QToolButton* Button : Edit.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        Button->setAccessibleName(Button->arrowType() == Qt::UpArrow ? Name + QStringLiteral(" を上げる")
                                                                    : Name + QStringLiteral(" を下げる"));
}

void AnnounceValue(QWidget& Control, int Value)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent Event(&Control, Value);
    QAccessible::updateAccessibility(&Event);
}
