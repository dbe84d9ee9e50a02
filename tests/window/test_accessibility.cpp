// What assistive technology reads from the main window and the About box, through
// Qt's accessibility interfaces: names, roles, descriptions that follow the colour,
// the palette cells' presses and the eyedropper's toggle.
#include "FlatButtons.h"
#include "Image.h"
#include "Label.h"
#include "PageControl.h"
#include "PickerFixture.h"
#include "ScrollBar.h"
#include "SpinEdit.h"
#include "Timer.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// qFatal ends the whole run when a control has no interface, so callers use the result without a
// null check.
QAccessibleInterface* Face(QObject* Control)
{
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Control);
    if (!Interface)
        qFatal("no accessible interface for %s", qPrintable(Control->objectName()));
    return Interface;
}

QString NameOf(QObject* Control) { return Face(Control)->text(QAccessible::Name); }

// Reads the whole text through the text interface, from 0 to its character count. A control
// without one yields a marker string, so the comparison fails visibly rather than crashing.
QString TextOf(QObject* Control)
{
    QAccessibleTextInterface* Text = Face(Control)->textInterface();
    return Text ? Text->text(0, Text->characterCount()) : QStringLiteral("<no text>");
}

// Walks the picture's accessible children and returns the first whose name equals the code, or
// nullptr when none does. Most callers check for nullptr; cellPressGreysOnlyOutsideTheMode
// dereferences the result directly.
QAccessibleInterface* CellNamed(const QString& Code)
{
    QAccessibleInterface* Palette = Face(FrmMain->Image1);
    for (int I = 0; I < Palette->childCount(); ++I)
        if (Palette->child(I)->text(QAccessible::Name) == Code)
            return Palette->child(I);
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a new fixture and a main window that is shown and active, so widgets have
    // their accessibility interfaces and focus.
    void init()
    {
        Fixture = new TPickerFixture;
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    }
    void cleanup() { delete Fixture; }

    void controls_data();
    void controls();
    void codesReadTheirCaptions();
    void swatchDescriptionFollowsTheColour();
    void numberFieldsAreChannelSpinBoxes();
    void paletteCells_data();
    void paletteCells();
    void cellPressGreysOnlyOutsideTheMode();
    void cellOnAHiddenPageDoesNothing();
    void eyedropperIsAToggle();
    void windowsAreAWindowAndADialog();
    void everyControlHasAName();
    void aboutPictureNamesProductAndVersion();

private:
    TPickerFixture* Fixture = nullptr;
};

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // Each row is named after its component, so a failing row names the control. The role is
    // stored as an int for the QTest column, and the names are decoded as UTF-8 for the Japanese
    // text.
    auto Row = [](const char* Component, QAccessible::Role Role, const char* Name, const char* Description) {
        QTest::newRow(Component) << QString::fromLatin1(Component) << int(Role) << QString::fromUtf8(Name)
                                 << QString::fromUtf8(Description);
    };
    // The two swatches are graphics whose description is their colour code; both start black.
    Row("Label1", QAccessible::Graphic, "通常", "#000000");
    Row("lblSWebSafe", QAccessible::Graphic, "Webセーフカラー", "#000000");
    Row("lblHtmlCode", QAccessible::StaticText, "#000000", "");
    Row("lblWebSafe", QAccessible::StaticText, "#000000", "");
    Row("Label7", QAccessible::StaticText, "通常", "");
    Row("lblSpoitMsg", QAccessible::StaticText, "スポイト", "");
    Row("ftbSpoit", QAccessible::CheckBox, "スポイト", "画面上の色を取得します");
    Row("fbtHTML", QAccessible::PushButton, "クリップボードに転送", "HTMLカラーコードをコピー");
    Row("fbtWebSafe", QAccessible::PushButton, "クリップボードに転送", "Webセーフカラーをコピー");
    // The bars and the spin edits share their channel names, Red, Green and Blue.
    Row("sclRed", QAccessible::ScrollBar, "Red", "");
    Row("sclGreen", QAccessible::ScrollBar, "Green", "");
    Row("sclBlue", QAccessible::ScrollBar, "Blue", "");
    Row("spnR", QAccessible::SpinBox, "Red", "");
    Row("spnG", QAccessible::SpinBox, "Green", "");
    Row("spnB", QAccessible::SpinBox, "Blue", "");
    Row("Image1", QAccessible::List, "Webセーフカラー 216色", "クリックすると色を取得できます");
}

void TestAccessibility::controls()
{
    QFETCH(QString, component);
    QFETCH(int, role);
    // Looks the control up by name. The dynamic_cast gives null for a component that is not a
    // control, which the QVERIFY catches.
    auto* Control = dynamic_cast<TControl*>(FrmMain->FindComponent(component));
    QVERIFY(Control);
    // The interface belongs to the control's widget, not to the component object.
    QAccessibleInterface* Interface = Face(&Control->Widget());
    QCOMPARE(int(Interface->role()), role);
    QTEST(Interface->text(QAccessible::Name), "name");
    QTEST(Interface->text(QAccessible::Description), "description");
}

void TestAccessibility::codesReadTheirCaptions()
{
    // 200, 100, 30 is C8 64 1E in hex. Snapping each channel to the nearest multiple of 51 gives
    // 204, 102, 51, which is #CC6633.
    FrmMain->sclRed->SetPosition(200);
    FrmMain->sclGreen->SetPosition(100);
    FrmMain->sclBlue->SetPosition(30);
    QCOMPARE(NameOf(FrmMain->lblHtmlCode), QStringLiteral("#C8641E"));
    QCOMPARE(TextOf(FrmMain->lblHtmlCode), QStringLiteral("#C8641E"));
    QCOMPARE(NameOf(FrmMain->lblWebSafe), QStringLiteral("#CC6633"));
    QCOMPARE(TextOf(FrmMain->lblWebSafe), QStringLiteral("#CC6633"));
    // The three-line prompt reads as one sentence.
    FrmMain->ftbSpoit->click();
    // The prompt set by switching the mode on is read without its line breaks.
    QCOMPARE(NameOf(FrmMain->lblSpoitMsg), QStringLiteral("何かキーを押すと色を取得します"));
}

void TestAccessibility::swatchDescriptionFollowsTheColour()
{
    FrmMain->sclRed->SetPosition(200);
    FrmMain->sclGreen->SetPosition(100);
    FrmMain->sclBlue->SetPosition(30);
    // The descriptions are read after the bars move, so they must follow the colour, not the start
    // value.
    QCOMPARE(Face(FrmMain->Label1)->text(QAccessible::Description), QStringLiteral("#C8641E"));
    QCOMPARE(Face(FrmMain->lblSWebSafe)->text(QAccessible::Description), QStringLiteral("#CC6633"));
    // The swatch's name stays its heading; its hint is still there as help.
    QCOMPARE(NameOf(FrmMain->Label1), QStringLiteral("通常"));
    QCOMPARE(Face(FrmMain->lblSWebSafe)->text(QAccessible::Help),
             QStringLiteral("Webセーフカラーはどんな環境でも安心して使える色です"));
}

void TestAccessibility::numberFieldsAreChannelSpinBoxes()
{
    // The green spin edit exposes a value interface. Setting its value moves the green bar, and
    // reading it back gives the same number.
    QAccessibleValueInterface* Value = Face(FrmMain->spnG)->valueInterface();
    QVERIFY(Value);
    QCOMPARE(Value->maximumValue().toInt(), 255);
    Value->setCurrentValue(100);
    QCOMPARE(FrmMain->sclGreen->Position(), 100);
    QCOMPARE(Value->currentValue().toInt(), 100);
    // The inner line edit carries the channel name as well.
    QCOMPARE(NameOf(FrmMain->spnG->Editor()), QStringLiteral("Green"));
    QStringList Buttons;
    for (QToolButton* B : FrmMain->spnG->findChildren<QToolButton*>())
        Buttons << NameOf(B);
    // Sorting makes the check independent of the order of the child buttons.
    Buttons.sort();
    QCOMPARE(Buttons, QStringList({QStringLiteral("Green を上げる"), QStringLiteral("Green を下げる")}));
}

void TestAccessibility::paletteCells_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("top left") << "#000000";
    QTest::newRow("row 0 column 1") << "#000033";
    // Both index rows agree with index = 36·red level + 6·green level + blue level, with levels 0
    // to 5 (22 is 0, 3, 4 and 110 is 3, 0, 2).
    QTest::newRow("index 22") << "#0099CC";
    QTest::newRow("index 110") << "#990066";
    QTest::newRow("row 9 column 16") << "#FFFFCC";
    QTest::newRow("last cell") << "#FFFFFF";
}

// A cell's action is a press on the picture: the bound handler runs with the picture
// as sender, and the web-safe code and swatch take the cell's colour.
void TestAccessibility::paletteCells()
{
    QFETCH(QString, code);
    // 216 cells, six levels per channel cubed.
    QCOMPARE(Face(FrmMain->Image1)->childCount(), 216);
    // Clicking the second tab shows the picture's page, so its cells are not invisible.
    QTest::mouseClick(FrmMain->PageControl1->tabBar(), Qt::LeftButton, {},
                      FrmMain->PageControl1->tabBar()->tabRect(1).center());
    QAccessibleInterface* Cell = CellNamed(code);
    QVERIFY(Cell);
    QCOMPARE(Cell->role(), QAccessible::ListItem);
    QVERIFY(!Cell->state().invisible);
    QCOMPARE(Cell->parent(), Face(FrmMain->Image1));
    // Hit testing at a cell's centre must find that same cell, so the cells' rectangles and
    // childAt agree.
    QCOMPARE(Face(FrmMain->Image1)->childAt(Cell->rect().center().x(), Cell->rect().center().y()), Cell);
    FrmMain->sclRed->SetPosition(1); // so that no cell's code is already shown
    // Events records the senders of handlers run between Start and Stop. Exactly one entry named
    // Image1 means the press ran the bound handler once, with the picture as sender.
    TEventLog::Start();
    Cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    TEventLog::Stop();
    QCOMPARE(TEventLog::Events, QStringList{QStringLiteral("Image1")});
    QCOMPARE(FrmMain->lblWebSafe->Caption(), code);
    // The swatch colour, written as an upper-case #RRGGBB, must equal the pressed cell's code.
    QCOMPARE(ColorToQColor(FrmMain->lblSWebSafe->Color()).name(QColor::HexRgb).toUpper(), code);
}

void TestAccessibility::cellPressGreysOnlyOutsideTheMode()
{
    QTest::mouseClick(FrmMain->PageControl1->tabBar(), Qt::LeftButton, {},
                      FrmMain->PageControl1->tabBar()->tabRect(1).center());
    // Outside the eyedropper mode a press greys the HTML code and its button. The accessible
    // disabled state must follow the control's Enabled.
    CellNamed(QStringLiteral("#0099CC"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!FrmMain->lblHtmlCode->Enabled());
    QVERIFY(!FrmMain->fbtHTML->Enabled());
    QVERIFY(Face(FrmMain->lblHtmlCode)->state().disabled);
    FrmMain->ftbSpoit->click(); // the mode on enables both
    CellNamed(QStringLiteral("#FFFFFF"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(FrmMain->lblWebSafe->Caption(), QStringLiteral("#FFFFFF"));
    QVERIFY(FrmMain->lblHtmlCode->Enabled());
    // A press in the mode leaves the mode's timer running.
    QVERIFY(FrmMain->Timer1->Enabled());
}

// A hidden picture cannot be pressed with the mouse, and neither with its cells.
void TestAccessibility::cellOnAHiddenPageDoesNothing()
{
    // No tab is clicked here, so the picture's page is hidden and the cell reports invisible.
    QAccessibleInterface* Cell = CellNamed(QStringLiteral("#0099CC"));
    QVERIFY(Cell);
    QVERIFY(Cell->state().invisible);
    TEventLog::Start();
    Cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    TEventLog::Stop();
    QVERIFY(TEventLog::Events.isEmpty());
    // The web-safe code keeps its starting black.
    QCOMPARE(FrmMain->lblWebSafe->Caption(), QStringLiteral("#000000"));
}

void TestAccessibility::eyedropperIsAToggle()
{
    QAccessibleInterface* Button = Face(FrmMain->ftbSpoit);
    // The eyedropper button is checkable, starts unchecked, and offers the toggle action alone.
    QVERIFY(Button->state().checkable);
    QVERIFY(!Button->state().checked);
    QCOMPARE(Button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    TEventLog::Start();
    // Toggling runs the button's handler once and starts the timer, just as a click would.
    Button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    TEventLog::Stop();
    QCOMPARE(TEventLog::Events, QStringList{QStringLiteral("ftbSpoit")});
    QVERIFY(FrmMain->Timer1->Enabled());
    QVERIFY(Button->state().checked);
    // The label over the button switches the mode as well, and the toggle follows.
    QAccessibleInterface* Label = Face(FrmMain->lblSpoitMsg);
    QCOMPARE(Label->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Pressing the label switches the mode off: the timer stops, the button unchecks and the
    // caption goes back.
    Label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!FrmMain->Timer1->Enabled());
    QVERIFY(!Button->state().checked);
    QCOMPARE(FrmMain->lblSpoitMsg->Caption(), QStringLiteral("スポイト"));
}

void TestAccessibility::windowsAreAWindowAndADialog()
{
    // The main window reads as a window and the About box as a dialog, each named by its caption.
    QCOMPARE(Face(FrmMain)->role(), QAccessible::Window);
    QCOMPARE(Face(FrmMain)->text(QAccessible::Name), QStringLiteral("Tavrin Picker"));
    QCOMPARE(Face(About)->role(), QAccessible::Dialog);
    QCOMPARE(Face(About)->text(QAccessible::Name), QStringLiteral("About.."));
}

// No control of either window is left without a name, whatever its kind; the rule is
// the visible widgets a person can reach, the tab bar's hidden scroll buttons too.
void TestAccessibility::everyControlHasAName()
{
    // Only these roles count as controls that need a name. Other nodes, such as static text, lists
    // and windows, are still walked for their children.
    const QList<QAccessible::Role> Controls{QAccessible::PushButton, QAccessible::CheckBox,
                                            QAccessible::ScrollBar, QAccessible::SpinBox,
                                            QAccessible::EditableText, QAccessible::PageTab,
                                            QAccessible::MenuItem, QAccessible::ListItem,
                                            QAccessible::Graphic};
    QStringList Unnamed;
    int Seen = 0;
    // A std::function lets the lambda call itself. Each unnamed node is listed by its role number
    // and its parent's name.
    std::function<void(QAccessibleInterface*)> Walk = [&](QAccessibleInterface* Node) {
        if (Controls.contains(Node->role())) {
            ++Seen;
            if (Node->text(QAccessible::Name).isEmpty())
                Unnamed << QStringLiteral("%1 in %2").arg(int(Node->role())).arg(Node->parent()->text(QAccessible::Name));
        }
        for (int I = 0; I < Node->childCount(); ++I)
            Walk(Node->child(I));
    };
    Walk(Face(FrmMain));
    Walk(Face(About));
    QVERIFY2(Unnamed.isEmpty(), qPrintable(Unnamed.join(QStringLiteral(", "))));
    QStringList Scrolls;
    // These scroll buttons are named through their widgets, found as children of the tab bar.
    for (QToolButton* Scroll : FrmMain->PageControl1->tabBar()->findChildren<QToolButton*>())
        Scrolls << NameOf(Scroll);
    Scrolls.sort();
    QCOMPARE(Scrolls, QStringList({QStringLiteral("右へスクロール"), QStringLiteral("左へスクロール")}));
    // The palette cells alone are 216 list items, so more than 216 shows the walk reached controls
    // beyond them.
    QVERIFY(Seen > 216);
}

void TestAccessibility::aboutPictureNamesProductAndVersion()
{
    QAccessibleInterface* Picture = Face(About->Image1);
    QCOMPARE(Picture->role(), QAccessible::Graphic);
    // The About picture is named with the product and its version.
    QCOMPARE(Picture->text(QAccessible::Name), QStringLiteral("Tavrin Picker version 0.50"));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
