// Flat buttons are our own painted QAbstractButtons: this interface names them after
// their caption, and shows a button that stands for a mode as a toggle. Qt's AT-SPI
// bridge has no toggle-button role and drops the checkable state of a push button, so
// the toggle is a check box there: the one role a screen reader reads checked for.
#include "Accessible.h"
#include "AccessibleInterfaces.h"
#include "FlatButtons.h"

#include <QAccessibleWidget>
#include <QHash>

namespace {

QHash<const QObject*, std::function<bool()>>& Toggles()
{
    static QHash<const QObject*, std::function<bool()>> All;
    return All;
}

class TAccessibleFlatButton : public QAccessibleWidget {
public:
    explicit TAccessibleFlatButton(TFlatButtonBase& Button)
        : QAccessibleWidget(&Button, QAccessible::PushButton) {}

    TFlatButtonBase& Button() const { return *static_cast<TFlatButtonBase*>(widget()); }
    const std::function<bool()>* Toggle() const
    {
        const auto It = Toggles().constFind(&Button());
        return It == Toggles().cend() ? nullptr : &*It;
    }

    QAccessible::Role role() const override { return Toggle() ? QAccessible::CheckBox : QAccessible::PushButton; }

    QString text(QAccessible::Text T) const override
    {
        if (T == QAccessible::Name && Button().accessibleName().isEmpty())
            return Button().Caption();
        return QAccessibleWidget::text(T);
    }

    QAccessible::State state() const override
    {
        QAccessible::State S = QAccessibleWidget::state();
        S.pressed = Button().isDown();
        if (const auto* IsOn = Toggle()) {
            S.checkable = true;
            S.checked = (*IsOn)();
        }
        return S;
    }

    QStringList actionNames() const override
    {
        return {Toggle() ? toggleAction() : pressAction()};
    }
    // The same as a click with the mouse: OnClick runs through the button's clicked().
    void doAction(const QString& Name) override
    {
        if ((Name == pressAction() || Name == toggleAction()) && ActionAllowed(Button()))
            Button().click();
    }
};

} // namespace

QAccessibleInterface* NewAccessibleFlatButton(TFlatButtonBase& Button) { return new TAccessibleFlatButton(Button); }

void ExposeAsToggle(TFlatButtonBase& Button, std::function<bool()> IsOn)
{
    if (!Toggles().contains(&Button))
        QObject::connect(&Button, &QObject::destroyed, [Key = static_cast<const QObject*>(&Button)] {
            Toggles().remove(Key);
        });
    Toggles().insert(&Button, std::move(IsOn));
}

void AnnounceToggled(TFlatButtonBase& Button)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State Changed;
    Changed.checked = true;
    QAccessibleStateChangeEvent Event(&Button, Changed);
    QAccessible::updateAccessibility(&Event);
}
