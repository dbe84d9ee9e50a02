/*
 * A tab widget whose pages are tab sheets. Each sheet adds itself as a tab when it is created
 * under a page control, and takes its tab text from Caption. ActivePage is kept as a name while
 * loading and is chosen in Loaded, once every page exists.
 */
#include "PageControl.h"

#include <QTabBar>
#include <stdexcept>

TPageControl::TPageControl(QWidget* Parent) : QTabWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus); // the tabs take the focus
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabBar()->setDrawBase(true);
    // Fires on any change of the current tab, by the user or by code; adding a page and choosing
    // ActivePage block it.
    connect(this, &QTabWidget::currentChanged, this,
            [this] { Fire(OnChange, static_cast<TObject*>(this)); });
}

QList<QWidget*> TPageControl::ChildHolders()
{
    QList<QWidget*> Pages;
    for (int I = 0; I < count(); ++I)
        Pages << widget(I);
    return Pages;
}

TTabSheet* TPageControl::ActivePage() const { return static_cast<TTabSheet*>(currentWidget()); }

void TPageControl::AddPage(TTabSheet* Page)
{
    const QSignalBlocker Quiet(this); // adding the first page is no user's switch
    addTab(Page, QString());
}

bool TPageControl::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "ActivePage") { // names a page created later in the description
        FActivePageName = PropText(V, Prop);
        return true;
    }
    return TControl::SetProperty(Prop, V);
}

void TPageControl::Loaded()
{
    // A name that matches no page is an error in the description and throws; the switch itself is
    // silent, as adding a page is.
    if (FActivePageName.isEmpty())
        return;
    for (int I = 0; I < count(); ++I)
        if (static_cast<TTabSheet*>(widget(I))->Name == FActivePageName) {
            const QSignalBlocker Quiet(this);
            setCurrentIndex(I);
            return;
        }
    throw std::logic_error("ActivePage names no page of the page control");
}


TTabSheet* TTabSheet::Create(const TCreateContext& Context)
{
    auto* Owner = dynamic_cast<TPageControl*>(Context.Parent);
    if (!Owner)
        throw std::logic_error("form description: a tab sheet belongs to a page control");
    return new TTabSheet(Owner);
}

TTabSheet::TTabSheet(TPageControl* Owner)
    : QWidget(Owner), TControl(static_cast<QWidget&>(*this)), FOwner(Owner)
{
    // The sheet fills its background, so it hides what lies beneath it.
    setAutoFillBackground(true);
    Owner->AddPage(this);
}

bool TTabSheet::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Caption") {
        FCaption = PropText(V, Prop);
        // The sheet was added as a tab in its constructor, so indexOf finds its tab here.
        FOwner->setTabText(FOwner->indexOf(this), FCaption);
        return true;
    }
    return TControl::SetProperty(Prop, V);
}
