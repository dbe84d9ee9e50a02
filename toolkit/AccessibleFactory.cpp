/*
 * Registers one factory that gives Qt an accessibility interface for each of our control classes,
 * and holds the two helpers those interfaces share. When an assistive client triggers an action,
 * the interface first asks ActionAllowed whether a person could do the same thing now. PressAt
 * replays a left click, so that an action on a picture cell runs through the picture's own mouse
 * handlers.
 */
#include "Accessible.h"
#include "AccessibleInterfaces.h"
#include "FlatButtons.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "SpinEdit.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>

namespace {

// A form is a plain QWidget to Qt, a blank filler; a screen reader announces windows
// by their frame or dialog role and their title.
class TAccessibleForm : public QAccessibleWidget {
public:
    explicit TAccessibleForm(TForm& Form) : QAccessibleWidget(&Form) {}
    QAccessible::Role role() const override
    {
        // A form placed inside another window is only a client area, not a window of its own.
        if (!widget()->isWindow())
            return QAccessible::Client;
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
};

// Qt asks once for each class of an object's ancestry, most derived first.
QAccessibleInterface* Factory(const QString& ClassName, QObject* Object)
{
    // Each class is matched by its exact name, and qobject_cast to that class succeeds because
    // Object belongs to it. A subclass that is not listed gets its base's interface when Qt
    // reaches the base's name. Returning nullptr lets Qt move on to the next ancestor.
    if (ClassName == QLatin1String("TLabel"))
        return NewAccessibleLabel(*qobject_cast<TLabel*>(Object));
    if (ClassName == QLatin1String("TFlatButtonBase"))
        return NewAccessibleFlatButton(*qobject_cast<TFlatButtonBase*>(Object));
    if (ClassName == QLatin1String("TImage"))
        return NewAccessibleImage(*qobject_cast<TImage*>(Object));
    if (ClassName == QLatin1String("TForm"))
        return new TAccessibleForm(*qobject_cast<TForm*>(Object));
    if (ClassName == QLatin1String("TSpinEdit"))
        return NewAccessibleSpinEdit(*qobject_cast<TSpinEdit*>(Object));
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    // The flag makes sure a second call does not register Factory a second time.
    static bool Installed = false;
    if (!Installed)
        QAccessible::installFactory(&Factory);
    Installed = true;
}

bool ActionAllowed(const QWidget& W)
{
    const QWidget* Modal = QApplication::activeModalWidget();
    // For example, while a modal dialog is showing, a button in the main window is refused because
    // its window is not Modal.
    return W.isVisible() && W.isEnabled() && (!Modal || Modal == W.window());
}

void PressAt(QWidget& W, const QPoint& P)
{
    const QPointF Local(P);
    const QPointF Global(W.mapToGlobal(P));
    // The press reports the left button as held. The release reports no buttons, because none is
    // held once it is over.
    QMouseEvent Press(QEvent::MouseButtonPress, Local, Global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the picture's handlers have run by the time
    // PressAt returns.
    QCoreApplication::sendEvent(&W, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&W, &Release);
}
