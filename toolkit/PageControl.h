#pragma once
// A page control with tab sheets. OnChange runs after the user has moved to another
// page, by a tab click or from the keyboard.
#include "Component.h"

#include <QTabBar>

#include <QTabWidget>

class TTabSheet;

class TPageControl : public QTabWidget, public TControl {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* Parent);

    TTabSheet* ActivePage() const;
    QWidget* FocusWidget() override { return tabBar(); }
    QList<QWidget*> ChildHolders() override;
    void AddPage(TTabSheet* Page);
    bool SetProperty(std::string_view Prop, const TPropValue& Value) override;
    void Loaded() override;

    TNotifyEvent OnChange;

private:
    QString FActivePageName;
};

class TTabSheet : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TTabSheet(TPageControl* Owner);
    // In a description a tab sheet belongs to a page control; any other parent throws.
    static TTabSheet* Create(const TCreateContext& Context);
    QString Caption() const { return FCaption; }
    bool SetProperty(std::string_view Prop, const TPropValue& Value) override;

private:
    TPageControl* FOwner;
    QString FCaption;
};
