/*
 * A number field made of a line edit and two auto-repeating arrow buttons, whose value lives only
 * in the edit's text, mirrored in FText. The buttons and the Up and Down keys go through Step,
 * which reads Value, adds the increment, clamps, and writes the text through SetValue and SetText.
 * The edit's textChanged reaches EditTextChanged, which records the text, announces the value and
 * fires OnChange. The event filter on the edit beeps at and drops characters that are not allowed,
 * and clamps an out-of-range number when the focus leaves for another control.
 */
#include "SpinEdit.h"

#include "Accessible.h"
#include "Beep.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QToolButton>
#include <climits>

TSpinEdit::TSpinEdit(QWidget* Parent)
    : QWidget(Parent), TControl(static_cast<QWidget&>(*this)), FEdit(new QLineEdit(this)),
      FUp(new QToolButton(this)), FDown(new QToolButton(this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    FEdit->setMaxLength(INT_MAX); // an edit field takes any length of pasted text
    FEdit->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus); // the field takes the focus, so Tab stops once
    for (QToolButton* B : {FUp, FDown}) {
        B->setFocusPolicy(Qt::NoFocus);
        B->setAutoRepeat(true);
        B->setIconSize(QSize(7, 4));
    }
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    connect(FUp, &QToolButton::clicked, this, [this] { Step(+FIncrement); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-FIncrement); });
    connect(FEdit, &QLineEdit::textChanged, this, &TSpinEdit::EditTextChanged);
}

void TSpinEdit::resizeEvent(QResizeEvent*)
{
    // The field takes all but 15 pixels on the right, and the two buttons share the height, the
    // lower one taking the odd pixel: a height of 21 gives the up button 10 and the down button
    // 11.
    const int ButtonWidth = 15;
    FEdit->setGeometry(0, 0, width() - ButtonWidth, height());
    const int Half = height() / 2;
    FUp->setGeometry(width() - ButtonWidth, 0, ButtonWidth, Half);
    FDown->setGeometry(width() - ButtonWidth, Half, ButtonWidth, height() - Half);
}

std::optional<int> TSpinEdit::ParseInt32(const QString& Text)
{
    qsizetype I = 0;
    while (I < Text.size() && Text[I] == QLatin1Char(' '))
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == QLatin1Char('+') || Text[I] == QLatin1Char('-')))
        Negative = Text[I++] == QLatin1Char('-');
    // Empty text, only blanks, or a sign with no digits is not a number; trailing blanks are
    // rejected in the loop below.
    if (I == Text.size())
        return std::nullopt;
    long long N = 0;
    for (; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        if (C < u'0' || C > u'9')
            return std::nullopt;
        N = N * 10 + (C - u'0');
        // Stops once past 2147483648, the size of INT_MIN, so long digit strings cannot overflow:
        // "-2147483648" passes the range check below, while "2147483648" fails it.
        if (N > 2147483648LL)
            return std::nullopt;
    }
    if (Negative)
        N = -N;
    if (N > INT_MAX || N < INT_MIN)
        return std::nullopt;
    return int(N);
}

bool TSpinEdit::IsValidChar(QChar C)
{
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n'))
        return false;
    // DEL is a control character too: on X11 it is the Delete key's text.
    if (C.unicode() < 32 || C.unicode() == 0x7f)
        return true;
    // The separator is accepted only when the locale gives it as a single character.
    const QString Separator = QLocale().decimalPoint();
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) || C == QLatin1Char('+') ||
           C == QLatin1Char('-') || (Separator.size() == 1 && C == Separator[0]);
}

QWidget* TSpinEdit::FocusWidget() { return FEdit; }

// Text that is not a number reads as the minimum, not as zero.
int TSpinEdit::Value() const { return ParseInt32(FText).value_or(FMinValue); }

int TSpinEdit::Clamp(long long V) const
{
    // Equal bounds, both 0 for instance, mean no range, so the value is only kept within int.
    if (FMaxValue == FMinValue) // no range set: no clamping
        return int(std::clamp<long long>(V, INT_MIN, INT_MAX));
    return int(std::clamp<long long>(V, FMinValue, FMaxValue));
}

void TSpinEdit::SetValue(int V) { SetText(QString::number(Clamp(V))); }

void TSpinEdit::Step(int Delta)
{
    // The buttons take no focus, so this is how the field gets it on a click.
    if (!FEdit->hasFocus())
        FEdit->setFocus();
    // The sum is formed in long long, so INT_MAX plus 1 clamps to INT_MAX instead of wrapping.
    SetValue(Clamp(static_cast<long long>(Value()) + Delta));
}

void TSpinEdit::SetText(const QString& V)
{
    // Writing the same text does nothing, so OnChange does not fire.
    if (V == FText)
        return;
    FEdit->setText(V); // reaches EditTextChanged, which fires OnChange
}

void TSpinEdit::EditTextChanged(const QString& V)
{
    if (V == FText)
        return;
    // FText is set before OnChange, so a handler reading Text or Value sees the new text.
    FText = V;
    AnnounceValue(*this, Value());
    Fire(OnChange, static_cast<TObject*>(this));
}

bool TSpinEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FEdit)
        return false;
    if (Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->key() == Qt::Key_Up || Key->key() == Qt::Key_Down) {
            Step(Key->key() == Qt::Key_Up ? FIncrement : -FIncrement);
            return true;
        }
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            Beep();
            return true;
        }
        const QString Typed = Key->text();
        // Keys with Ctrl or Alt, such as a paste shortcut, are not checked by their text.
        if (!(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !Typed.isEmpty())
            for (QChar C : Typed)
                if (!IsValidChar(C)) {
                    Beep();
                    return true;
                }
    } else if (Event->type() == QEvent::InputMethod) {
        // Text committed by an input method is checked like typed text.
        auto* Input = static_cast<QInputMethodEvent*>(Event);
        for (QChar C : Input->commitString())
            if (!IsValidChar(C)) {
                Beep();
                return true;
            }
    } else if (Event->type() == QEvent::FocusOut) {
        // Non-numeric text reads as the minimum, which is in range, so it is left as typed; with
        // range 0..100, "250" becomes "100".
        if (FocusWentToAnotherControl(static_cast<QFocusEvent*>(Event)->reason()) && Clamp(Value()) != Value())
            SetValue(Value());
    }
    return false;
}

// A menu opening, the window losing activation or another window (the About box)
// taking the focus leaves the typed text alone: the person has not left the field
// for another control and comes back to it as it was.
bool TSpinEdit::FocusWentToAnotherControl(Qt::FocusReason Reason) const
{
    if (Reason == Qt::PopupFocusReason || Reason == Qt::ActiveWindowFocusReason || Reason == Qt::MenuBarFocusReason)
        return false;
    // The application's focus widget is already the new one while FocusOut is sent.
    const QWidget* Next = QApplication::focusWidget();
    return Next && Next != FEdit && Next->window() == FEdit->window() && !qobject_cast<const QMenuBar*>(Next);
}

bool TSpinEdit::SetProperty(std::string_view Prop, const TPropValue& V)
{
    // Bounds do not rewrite the current text, and Value is clamped to the range in force when it
    // is set: with the default 0..100, Value 500 set before MaxValue 1000 gives 100.
    if (Prop == "MinValue") FMinValue = int(PropNumber(V, Prop));
    else if (Prop == "MaxValue") FMaxValue = int(PropNumber(V, Prop));
    else if (Prop == "Increment") FIncrement = int(PropNumber(V, Prop));
    else if (Prop == "Value") SetValue(int(PropNumber(V, Prop)));
    else return TControl::SetProperty(Prop, V);
    return true;
}

