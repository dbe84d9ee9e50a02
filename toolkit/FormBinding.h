#pragma once
// Makes the rows of a form description from typed member pointers. The form's field
// decides the kind of component a row makes, and each event pairs a component's
// event member with a handler of the form: a field of a kind that has no such event,
// or a handler of another signature, does not compile.
//   Row(TP_FIELD(TFrmMain, sclRed), "TabSheet1", {{"Max", 255}},
//       On(&TScrollBar::OnChange, &TFrmMain::sclRedChange))
#include "Form.h"

#include <type_traits>

// The field's name as text, then the field: one name written once.
#define TP_FIELD(FormClass, Field) #Field, &FormClass::Field

// A kind is made by its own static Create when it has one (it needs more than a
// parent widget), otherwise on the widget its parent gives.
template <class C>
TComponent* CreateComponent(const TCreateContext& Context)
{
    if constexpr (requires { C::Create(Context); })
        return C::Create(Context);
    else
        return new C(&ParentWidgetOf(Context));
}

template <class C, class F, class... A>
struct TEventBinding {
    using Component = C;
    using Form = F;
    std::function<void(A...)> C::*Event;
    void (F::*Handler)(A...);

    TFormAction Action() const
    {
        return [E = Event, H = Handler](TForm& Owner, TComponent& Sender) {
            F& Self = static_cast<F&>(Owner);
            static_cast<C&>(Sender).*E = [&Self, H](A... Args) { (Self.*H)(Args...); };
        };
    }
};

// The event and the handler agree on their arguments, or this does not deduce.
template <class C, class F, class... A>
TEventBinding<C, F, A...> On(std::function<void(A...)> C::*Event, void (F::*Handler)(A...))
{
    return {Event, Handler};
}

template <class F, class C, class... B>
TComponentDesc Row(const char* Name, C* F::*Field, const char* Parent, std::vector<TProp> Props, B... Events)
{
    static_assert(std::is_base_of_v<TComponent, C>, "a field of a description holds a component");
    static_assert((std::is_base_of_v<typename B::Component, C> && ...), "the component has no such event");
    static_assert((std::is_base_of_v<typename B::Form, F> && ...), "the handler belongs to another form");
    return {Name, Parent, &CreateComponent<C>,
            [Field](TForm& Owner, TComponent& Made) { static_cast<F&>(Owner).*Field = static_cast<C*>(&Made); },
            std::move(Props), {Events.Action()...}};
}

// The form's own events (OnCreate, OnKeyDown, ...).
template <class F, class... B>
std::vector<TFormAction> FormEvents(B... Events)
{
    static_assert((std::is_base_of_v<typename B::Component, TForm> && ...), "the form has no such event");
    static_assert((std::is_base_of_v<typename B::Form, F> && ...), "the handler belongs to another form");
    return {Events.Action()...};
}
