/*
 * Builds a top-level window from its description: a surface widget under an optional menu bar,
 * sized from outer or client dimensions once loading ends. Properties are only recorded while
 * loading, and Loaded turns them into geometry, finds the menu bar and creates the native window.
 * Key preview works through a filter on the native window, and ShowModal runs a nested event loop
 * that closeEvent ends.
 */
#include "Form.h"

#include "Keys.h"
#include "Menus.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

// The form's own surface: the client area below the menu bar.
class TFormSurface : public QWidget {
public:
    explicit TFormSurface(TForm* Form) : QWidget(Form), FForm(Form) { setAutoFillBackground(true); }

protected:
    void mousePressEvent(QMouseEvent* E) override
    {
        // Accepted here, so the press does not also reach the form widget beneath.
        E->accept();
        const QPoint At = E->position().toPoint();
        Fire(FForm->OnMouseDown, static_cast<TObject*>(FForm), MouseButtonOf(E->button()),
             ShiftStateOf(E->modifiers(), E->buttons()), At.x(), At.y());
    }

private:
    TForm* FForm;
};

// A Windows frame at 96 dpi: 4-pixel sizing border, 19-pixel caption, 20-pixel menu
// bar. The window manager draws the frame here, so an outer size of the description
// becomes the client size it leaves.
namespace {
// Example: Width 300 gives a client width of 300 - 8 = 292. Height 200 with a menu gives 200 - 8 -
// 19 - 20 = 153, to which Loaded adds the bar's own height.
constexpr int FrameBorder = 4, CaptionHeight = 19, MenuBarHeight = 20;
}

TForm::TForm() : FSurface(new TFormSurface(this))
{
    QPalette Pal = FSurface->palette();
    Pal.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    FSurface->setPalette(Pal);
}

TForm::~TForm() = default;

void TForm::BeforeDestruction()
{
    // The flag makes repeated calls fire OnDestroy only once.
    if (FDestroyed)
        return;
    FDestroyed = true;
    Fire(OnDestroy, static_cast<TObject*>(this));
}

TComponent* TForm::FindComponent(const QString& Name) const
{
    // Linear search returning the first match; LoadForm refuses duplicate names.
    for (TComponent* C : FComponents)
        if (C->Name == Name)
            return C;
    return nullptr;
}

QWidget* TForm::Surface() const { return FSurface; }


int TForm::ClientWidth() const { return FSurface->width(); }
int TForm::ClientHeight() const { return FSurface->height(); }

bool TForm::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Caption") setWindowTitle(PropText(V, Prop));
    else if (Prop == "Left") move(int(PropNumber(V, Prop)), y());
    else if (Prop == "Top") move(x(), int(PropNumber(V, Prop)));
    else if (Prop == "Width") FOuterWidth = int(PropNumber(V, Prop));
    else if (Prop == "Height") FOuterHeight = int(PropNumber(V, Prop));
    else if (Prop == "ClientWidth") FClientWidth = int(PropNumber(V, Prop));
    else if (Prop == "ClientHeight") FClientHeight = int(PropNumber(V, Prop));
    else if (Prop == "Color") {
        QPalette Pal = FSurface->palette();
        Pal.setColor(QPalette::Window, ColorToQColor(TColor(PropNumber(V, Prop))));
        FSurface->setPalette(Pal);
    } else if (Prop == "Font.Name" || Prop == "Font.Height") {
        QFont F = font();
        if (Prop == "Font.Name") F.setFamilies(FontFamilies(PropText(V, Prop)));
        else F.setPixelSize(FontPixelSize(int(PropNumber(V, Prop))));
        setFont(F);
    } else if (Prop == "KeyPreview") FKeyPreview = PropFlag(V, Prop);
    else if (Prop == "Menu") FMenuName = PropText(V, Prop);
    else if (Prop == "Icon") setWindowIcon(QIcon(PropText(V, Prop)));
    else if (Prop == "Position") FCentre = PropText(V, Prop) == QLatin1String("poDesktopCenter");
    else if (Prop == "BorderStyle") {
        // Only bsDialog is supported; any other style returns false, so the loader faults.
        if (PropText(V, Prop) != QLatin1String("bsDialog")) return false;
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else return false;
    return true;
}


void TForm::Loaded()
{
    if (!FMenuName.isEmpty()) {
        auto* Menu = dynamic_cast<TMainMenu*>(FindComponent(FMenuName));
        if (!Menu)
            throw std::logic_error("the form's Menu names no main menu");
        FMenuBar = Menu->Bar();
    }
    const bool Dialog = windowFlags() & Qt::Dialog;
    int W = FClientWidth, H = FClientHeight;
    // A nonzero outer size overrides the client size given for the same dimension.
    if (FOuterWidth) W = FOuterWidth - 2 * FrameBorder;
    if (FOuterHeight) H = FOuterHeight - 2 * FrameBorder - CaptionHeight - (FMenuBar ? MenuBarHeight : 0);
    const int BarHeight = FMenuBar ? FMenuBar->sizeHint().height() : 0;
    // The window's height adds the bar's real height to the client height.
    resize(W, H + BarHeight);
    LayOut(); // a hidden window gets its resize event only when shown
    if (Dialog)
        setFixedSize(size());
    // The native window is created now so that windowHandle is non-null for the filter below.
    create();
    windowHandle()->installEventFilter(this);
}

void TForm::LayOut()
{
    const int BarHeight = FMenuBar ? FMenuBar->sizeHint().height() : 0;
    if (FMenuBar)
        FMenuBar->setGeometry(0, 0, width(), BarHeight);
    FSurface->setGeometry(0, BarHeight, width(), height() - BarHeight);
}

void TForm::resizeEvent(QResizeEvent*) { LayOut(); }

bool TForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The filter on the native window sees the key press before the focused widget receives it.
    if (Watched == windowHandle() && Event->type() == QEvent::KeyPress && FKeyPreview && OnKeyDown) {
        auto* KeyEvent = static_cast<QKeyEvent*>(Event);
        const Word Original = VirtualKeyOf(*KeyEvent);
        Word Key = Original;
        Fire(OnKeyDown, static_cast<TObject*>(this), Key,
             ShiftStateOf(KeyEvent->modifiers(), Qt::NoButton));
        // A key with no virtual code is never swallowed, even though Key stays 0.
        return Original != 0 && Key == 0; // a handler that clears Key keeps it from the control
    }
    return QWidget::eventFilter(Watched, Event);
}

void TForm::showEvent(QShowEvent* E)
{
    // Centres on the whole virtual desktop, only on the first show, so later moves by the user are
    // kept.
    if (FCentre && !FShownOnce) {
        const QRect Desktop = screen()->virtualGeometry();
        move(Desktop.topLeft() + QPoint(Desktop.width() - width(), Desktop.height() - height()) / 2);
    }
    FShownOnce = true;
    QWidget::showEvent(E);
}

void TForm::closeEvent(QCloseEvent* E)
{
    E->accept();
    // Ending the nested loop lets ShowModal return. OnClosed runs afterwards, for modal and
    // modeless forms alike.
    if (FModalLoop)
        FModalLoop->quit();
    if (OnClosed)
        OnClosed();
}

int TForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow(); // the keyboard goes to the modal window, so the owner's shortcuts sleep
    raise();
    QEventLoop Loop;
    // FModalLoop points at this stack loop only while exec runs.
    FModalLoop = &Loop;
    Loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    hide();
    return 0;
}
