// The program: the command line, the platform to start on, the application object,
// the main window, the About box, the loop, and the clipboard kept after exit.
#include "Accessibility.h"
#include "Application.h"
#include "ClipboardKeeper.h"
#include "CommandLine.h"
#include "LostDisplay.h"
#include "Placement.h"
#include "PlatformCheck.h"
#include "Signals.h"
#include "TavrinPicker.h"
#include "Unit1.h"
#include "WindowGone.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    // A closing picker starts this binary again to keep its copy on the clipboard;
    // that process uses no Qt at all.
    if (platform::IsClipboardKeeper(argc, argv))
        return platform::RunClipboardKeeper();
    if (const int Status = AnswerCommandLine(argc, argv); Status >= 0)
        return Status;
    if (!SelectPlatform(argc, argv))
        return 1;
    CatchEndingSignals();
    WatchForLostDisplay(argv[0]);
    // The eyedropper repaints its button on every tick. With shared-memory images Qt
    // waits for the server to finish each upload before the next paint, a round trip
    // through its event thread; sending the few kilobytes over the socket costs less.
    const bool NoMitShmIsOurs = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (NoMitShmIsOurs)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication Qt(argc, argv);
    // Qt has read it while connecting. Programs started from here (the browser for
    // the web site, the clipboard keeper) get the user's environment, not our choice.
    if (NoMitShmIsOurs)
        qunsetenv("QT_XCB_NO_MITSHM");
    RestorePlatformVariable();
    if (!ScaleSupported(argv[0]))
        return 1;
    TApplication App;
    App.Initialize();
    App.CreateForm(FrmMain);
    App.CreateForm(About);
    DescribeForAccessibility(*FrmMain);
    DescribeForAccessibility(*About);
    PlaceOnMonitor(*FrmMain);
    // A signal, or another client destroying the window, ends the picker as a close
    // does: the loop ends, the forms go, and the copy is kept. Once the loop has
    // ended there is no main form left to close.
    const auto CloseMainForm = [] {
        if (TForm* Main = Application->MainForm())
            Main->Close();
    };
    EndOnSignal(CloseMainForm);
    auto Gone = std::make_unique<platform::TWindowGoneWatch>(FrmMain->winId(), CloseMainForm);
    const int Status = App.Run();
    Gone.reset(); // the window's own destruction is no loss
    App.DestroyForms();
    platform::KeepClipboardAfterExit();
    // Qt's Wayland plugin (6.4) can deadlock while its display is destroyed: its event
    // thread waits for a read that the GUI thread, by then in the destructor, never
    // finishes. All of ours has ended here, and the compositor frees the rest when
    // the connection closes.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(Status);
    }
    return Status;
}
