#pragma once
// A window's declarative description: its components in creation order, each with its
// properties and its event bindings, as a designer would save them. A row carries the
// form's field that receives the component and the handlers its events run as typed
// member pointers (FormBinding.h makes the rows), so the compiler checks both; the
// name stays as text for tracing and for the layout tests.
#include "Classes.h"

#include <string_view>
#include <variant>
#include <vector>

class QWidget;
class TComponent;
class TForm;

// A property value: a number (TColor values too), a flag or UTF-8 text.
using TPropValue = std::variant<long long, bool, const char*>;

struct TProp {
    const char* Name;
    TPropValue Value;
    TProp(const char* N, int V) : Name(N), Value(static_cast<long long>(V)) {}
    TProp(const char* N, unsigned V) : Name(N), Value(static_cast<long long>(V)) {}
    TProp(const char* N, bool V) : Name(N), Value(V) {}
    TProp(const char* N, const char* V) : Name(N), Value(V) {}
};

// Where a component of a description is made: the window, the surface that holds the
// form's own controls, and the component it belongs to (none: the form).
struct TCreateContext {
    QWidget& Form;
    QWidget& Surface;
    TComponent* Parent;
};
using TCreateComponent = TComponent* (*)(const TCreateContext& Context);
// One step of loading that needs the form's class: storing a component in its field,
// or binding one of a component's events to a handler of the form.
using TFormAction = std::function<void(TForm& Form, TComponent& Component)>;

struct TComponentDesc {
    const char* Name;
    const char* Parent; // nullptr: the form itself
    TCreateComponent Create;
    TFormAction Assign;
    std::vector<TProp> Props;
    std::vector<TFormAction> Events;
};

struct TFormDesc {
    const char* Name;
    std::vector<TProp> Props;
    std::vector<TFormAction> Events; // the form's own, run with the form as component
    std::vector<TComponentDesc> Components;
};

// Reading a value of the kind a property expects; a mismatch is a fault in the
// description and throws.
long long PropNumber(const TPropValue& V, std::string_view Prop);
bool PropFlag(const TPropValue& V, std::string_view Prop);
QString PropText(const TPropValue& V, std::string_view Prop);
