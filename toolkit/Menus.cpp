/*
 * Builds the main menu bar and its items, each item a QAction whose triggered signal fires
 * OnClick. An item that is given children turns its action into a submenu. After loading, each
 * level of the menu gives access keys to the captions that lack one, in sibling order.
 */
#include "Menus.h"

#include "Keys.h"

#include <QMenuBar>
#include <stdexcept>

TMainMenu::TMainMenu(QObject* Owner, QMenuBar* Bar) : QObject(Owner), FBar(Bar) {}

TMainMenu* TMainMenu::Create(const TCreateContext& Context)
{
    auto* Bar = new QMenuBar(&Context.Form);
    // The bar is drawn inside the form's window rather than handed to a platform menu bar.
    Bar->setNativeMenuBar(false);
    return new TMainMenu(&Context.Form, Bar);
}

TMenuItem* TMenuItem::Create(const TCreateContext& Context)
{
    auto* Item = new TMenuItem(&Context.Form);
    if (auto* Menu = dynamic_cast<TMainMenu*>(Context.Parent))
        Menu->Add(Item);
    else if (auto* Owner = dynamic_cast<TMenuItem*>(Context.Parent))
        Owner->Add(Item);
    else {
        // The item is deleted before the throw, so it does not stay on as a child of the form.
        delete Item;
        throw std::logic_error("form description: a menu item belongs to a menu or a menu item");
    }
    return Item;
}

void TMainMenu::Add(TMenuItem* Item)
{
    FItems << Item;
    FBar->addAction(Item->Action());
}

void TMainMenu::Loaded() { TMenuItem::AssignAccessKeys(FItems); }

TMenuItem::TMenuItem(QObject* Owner) : QObject(Owner), FAction(this)
{
    FAction.setShortcutContext(Qt::WindowShortcut);
    connect(&FAction, &QAction::triggered, this, [this] { Fire(OnClick, static_cast<TObject*>(this)); });
}

void TMenuItem::Add(TMenuItem* Child)
{
    if (!FMenu) {
        // The submenu is made only for the first child, so a leaf stays a plain action.
        FMenu = std::make_unique<QMenu>();
        FAction.setMenu(FMenu.get());
    }
    FItems << Child;
    FMenu->addAction(Child->Action());
}

void TMenuItem::SetCaption(const QString& V)
{
    FCaption = V;
    FAction.setText(V);
}

namespace {

QChar AccessKeyOf(const QString& Caption)
{
    // A doubled ampersand is a literal one and is skipped: in "Save && &Quit" the key is Q, and a
    // trailing lone ampersand gives none.
    for (qsizetype I = 0; I + 1 < Caption.size(); ++I)
        if (Caption[I] == QLatin1Char('&')) {
            if (Caption[I + 1] != QLatin1Char('&'))
                return Caption[I + 1].toUpper();
            ++I;
        }
    return {};
}

bool IsAsciiAlnum(QChar C)
{
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) || (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
           (C >= QLatin1Char('a') && C <= QLatin1Char('z'));
}

} // namespace

void TMenuItem::AssignAccessKeys(const QList<TMenuItem*>& Siblings)
{
    QString Used;
    // Keys already written into captions are reserved first, so an automatic key never takes one
    // of them.
    for (TMenuItem* Item : Siblings)
        if (const QChar Key = AccessKeyOf(Item->FCaption); !Key.isNull())
            Used += Key;
    for (TMenuItem* Item : Siblings) {
        if (!AccessKeyOf(Item->FCaption).isNull())
            continue;
        for (QChar C : Item->FCaption) {
            const QChar Key = C.toUpper();
            // A caption "Open" with O and P taken becomes "Open(&E)"; a caption with no free ASCII
            // letter or digit stays without a key.
            if (IsAsciiAlnum(C) && !Used.contains(Key)) {
                Used += Key;
                Item->SetCaption(Item->FCaption + QStringLiteral("(&") + Key + QLatin1Char(')'));
                break;
            }
        }
    }
}

bool TMenuItem::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Caption")
        SetCaption(PropText(V, Prop));
    else if (Prop == "ShortCut") {
        FShortCut = int(PropNumber(V, Prop));
        FAction.setShortcut(QKeySequence(QtKeyOfShortCut(FShortCut)));
    } else
        return false;
    return true;
}


// Keys are unique among this item's own children, not across levels.
void TMenuItem::Loaded() { AssignAccessKeys(FItems); }
