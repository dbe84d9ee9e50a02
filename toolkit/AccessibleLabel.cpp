// Labels paint their captions themselves, so Qt sees only a blank widget: this
// interface gives their caption as name and text, and a swatch's colour as a code.
#include "Accessible.h"
#include "AccessibleInterfaces.h"
#include "Label.h"

#include <QAccessibleWidget>

namespace {

// DescribeByColor sets this dynamic property on a label, and IsSwatch reads it.
const char SwatchProperty[] = "tavrinSwatch";

// A widget that lacks the property yields an invalid QVariant, which reads as false.
bool IsSwatch(const QWidget& W) { return W.property(SwatchProperty).toBool(); }

// The caption as one line of plain text: Japanese lines join without a blank.
QString PlainCaption(const QString& Caption)
{
    // CRLF is first turned into LF, then each line is trimmed and the lines are joined with no
    // separator. For example, "abc\r\n  def " becomes "abcdef".
    QString Text;
    for (QString Line : QString(Caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n'))
        Text += Line.trimmed();
    return Text;
}

QString ColorCode(TColor C)
{
    // Each channel is written as two hex digits padded with '0', then upper-cased. For example,
    // red 255, green 5 and blue 171 give "#FF05AB".
    const QColor Shown = ColorToQColor(C);
    return QStringLiteral("#%1%2%3")
        .arg(Shown.red(), 2, 16, QLatin1Char('0'))
        .arg(Shown.green(), 2, 16, QLatin1Char('0'))
        .arg(Shown.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

class TAccessibleLabel : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAccessibleLabel(TLabel& Label) : QAccessibleWidget(&Label, QAccessible::StaticText) {}

    TLabel& Label() const { return *static_cast<TLabel*>(widget()); }
    QString Plain() const { return PlainCaption(Label().Caption()); }

    QAccessible::Role role() const override
    {
        return IsSwatch(Label()) ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text T) const override
    {
        // A name set on the widget takes precedence over the caption. Only when it is empty does
        // the flattened caption stand in.
        if (T == QAccessible::Name)
            return Label().accessibleName().isEmpty() ? Plain() : Label().accessibleName();
        if (T == QAccessible::Description && IsSwatch(Label()))
            return ColorCode(Label().Color());
        if (T == QAccessible::Help && IsSwatch(Label()))
            return Label().Hint();
        return QAccessibleWidget::text(T);
    }

    void* interface_cast(QAccessible::InterfaceType T) override
    {
        if (T == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(T);
    }

    // A label with a click event acts as its click does.
    QStringList actionNames() const override
    {
        // The press action is offered only while OnClick is assigned. Without it, the label has no
        // actions.
        return Label().OnClick ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& Name) override
    {
        if (Name == pressAction() && Label().OnClick && ActionAllowed(Label()))
            Fire(Label().OnClick, static_cast<TObject*>(&Label()));
    }

    // Text: the caption, read only, with no selection and no caret.
    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets refer to the flattened caption, the same text that characterCount measures.
    QString text(int Start, int End) const override { return Plain().mid(Start, End - Start); }
    int characterCount() const override { return int(Plain().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* Start, int* End) const override
    {
        *Start = 0;
        *End = characterCount();
        return {};
    }
};

} // namespace

QAccessibleInterface* NewAccessibleLabel(TLabel& Label) { return new TAccessibleLabel(Label); }

void DescribeByColor(TLabel& Swatch) { Swatch.setProperty(SwatchProperty, true); }

void AnnounceCaption(TLabel& Label, const QString& OldCaption)
{
    if (!QAccessible::isActive())
        return;
    // A NameChanged event is sent only when the name comes from the caption. With an explicit
    // name, the name itself has not changed.
    if (Label.accessibleName().isEmpty()) {
        QAccessibleEvent Name(&Label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Name);
    }
    // Both texts are flattened and the change is reported at offset 0, which matches how the text
    // interface presents the caption.
    QAccessibleTextUpdateEvent Text(&Label, 0, PlainCaption(OldCaption), PlainCaption(Label.Caption()));
    QAccessible::updateAccessibility(&Text);
}

// Only a swatch tells its colour; the eyedropper's repaints stay silent.
void AnnounceColor(TControl& Control)
{
    // Controls that are not swatches send nothing. For a swatch, a DescriptionChanged event makes
    // the client read the new colour code again.
    if (!QAccessible::isActive() || !IsSwatch(Control.Widget()))
        return;
    QAccessibleEvent Description(&Control.Widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&Description);
}
