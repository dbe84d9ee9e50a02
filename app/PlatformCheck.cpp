/*
 * Decides which Qt platform the picker starts on and applies that choice before the application
 * object exists. GatherPlatformFacts reads the arguments and environment, probes the X display,
 * the Wayland socket and the plugin folders, and fills a TPlatformFacts. DecidePlatform turns
 * those facts into a decision with no side effects. SelectPlatform prints the decision's line,
 * records the session kind and, when a platform must be forced, drops -platform and sets
 * QT_QPA_PLATFORM. RestorePlatformVariable must run after Qt has read that variable, to give back
 * the user's value.
 */
#include "PlatformCheck.h"

#include "CommandLine.h"
#include "SessionKind.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Unset and empty both give nullptr, so an empty variable counts as not set everywhere below.
const char* Env(const char* Name)
{
    const char* V = std::getenv(Name);
    return V && *V ? V : nullptr;
}

// The first platform of a list such as "wayland;xcb", without its options ("xcb:...").
std::string PlatformName(const std::string& Chosen)
{
    // Example: "XCB:foo;wayland" becomes "XCB:foo", then "XCB", then "xcb"; an empty list gives an
    // empty name, which means nothing was chosen.
    std::string Name = Chosen.substr(0, Chosen.find(';'));
    Name = Name.substr(0, Name.find(':'));
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Name;
}

// The same four conditions that XProblem explains, checked in the same order.
bool XUsable(const TPlatformFacts& F)
{
    return !F.XDisplay.empty() && F.X.State == platform::TXDisplayProbe::Opened && F.X.Depth >= 15 &&
           F.X.TrueColour;
}

// Why the X display cannot be used, with what to try.
std::string XProblem(const TPlatformFacts& F)
{
    const std::string Hint = "Tavrin Picker needs an X11 display: start it from a desktop session, or on a "
                             "virtual display with xvfb-run -a tpicker";
    if (F.XDisplay.empty())
        return "no display: DISPLAY is not set. " + Hint;
    switch (F.X.State) {
    case platform::TXDisplayProbe::CannotOpen:
        return "cannot open the X display " + F.XDisplay + ". " + Hint;
    case platform::TXDisplayProbe::NoSuchScreen:
        // Example: ":0.1" suggests ":0"; a display name without a dot is suggested unchanged.
        return "the X display " + F.XDisplay + " names a screen the server does not have; try DISPLAY=" +
               F.XDisplay.substr(0, F.XDisplay.rfind('.'));
    case platform::TXDisplayProbe::Opened:
        break;
    }
    // Reached only with an opened display whose depth is below 15 or that has no true colour.
    return "the X screen of " + F.XDisplay + " has " + std::to_string(F.X.Depth) +
           " bits per pixel and " + (F.X.TrueColour ? "" : "a colour palette; ") +
           "Tavrin Picker needs at least 15 bits per pixel in true colour";
}

std::string WaylandProblem(const TPlatformFacts& F)
{
    if (!F.WaylandPlugin)
        return "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
    return "no Wayland compositor answers at " + F.WaylandDisplay;
}

// The field order follows TPlatformDecision: Run, Platform, Say, Wayland.
TPlatformDecision RunOn(std::string Platform, bool Wayland, std::string Say = {})
{
    return {true, std::move(Platform), std::move(Say), Wayland};
}

TPlatformDecision Refuse(std::string Say) { return {false, {}, std::move(Say), false}; }

// On X, the screen can be read unless the server is XWayland. In a Wayland session
// with XWayland the picker still runs on X, where its window can be placed.
TPlatformDecision OnX(const TPlatformFacts& F, bool Chosen, std::string Say = {})
{
    // Forces xcb when Qt would otherwise pick Wayland on its own (nothing chosen, Wayland
    // session), or when a Wayland choice is overruled. An explicit xcb choice is left to Qt.
    // Wayland is set on XWayland because the screen cannot be read there.
    const bool NeedsNaming = (!Chosen && F.WaylandSession) || !Say.empty();
    return RunOn(NeedsNaming ? "xcb" : "", F.X.XWayland, std::move(Say));
}

} // namespace

TPlatformDecision DecidePlatform(const TPlatformFacts& F)
{
    const std::string Name = PlatformName(F.Chosen);
    const bool WaylandWorks = F.WaylandPlugin && F.WaylandAnswers;
    // The order matters: an explicit choice is handled before any fallback. Example: nothing
    // chosen, a Wayland session, and a usable X display gives xcb, with Wayland true only on
    // XWayland.
    if (Name == "offscreen" || Name == "minimal")
        return Refuse("Qt's " + Name + " platform shows no window; unset QT_QPA_PLATFORM and leave out -platform " +
                      "to run on the desktop");
    // Any name that begins with "wayland" is treated as a Wayland choice, the same prefix
    // GatherPlatformFacts checks.
    if (Name.starts_with("wayland")) {
        if (WaylandWorks)
            return RunOn({}, true);
        if (XUsable(F))
            return OnX(F, true, WaylandProblem(F) + "; using the X display " + F.XDisplay + " instead");
        return Refuse(WaylandProblem(F) + ", and " + XProblem(F));
    }
    if (Name == "xcb")
        return XUsable(F) ? OnX(F, true) : Refuse(XProblem(F));
    // PluginExists is gathered only for names like these, so it is never stale here.
    if (!Name.empty())
        return F.PluginExists ? RunOn({}, false) // vnc, eglfs, ...: Qt's to open
                              : Refuse("Qt has no platform plugin named " + Name + "; leave out -platform and " +
                                       "QT_QPA_PLATFORM to run on the X display");
    if (XUsable(F))
        return OnX(F, false);
    // Without a usable X display, a Wayland session runs natively where it can.
    if (F.WaylandSession && WaylandWorks)
        return RunOn("wayland", true);
    // A Wayland session with no DISPLAY: the X part of the message is just the missing variable.
    if (F.WaylandSession && F.XDisplay.empty())
        return Refuse(WaylandProblem(F) + ", and DISPLAY is not set");
    return Refuse(XProblem(F));
}

namespace {

// Whether a compositor listens on the socket named like libwayland names it.
bool WaylandSocketAnswers(const std::string& Display)
{
    std::string Path = Display;
    // Relative names are resolved under XDG_RUNTIME_DIR; absolute paths are used as they are.
    if (!Display.starts_with('/')) {
        const char* Runtime = Env("XDG_RUNTIME_DIR");
        if (!Runtime)
            return false;
        Path = std::string(Runtime) + "/" + Display;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // The path must fit together with its terminating NUL, so a path that fills sun_path exactly
    // is rejected.
    if (Path.size() >= sizeof Address.sun_path)
        return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return false;
    // A successful connect is taken to mean a compositor is listening; no protocol is spoken
    // before the socket is closed.
    const bool Ok = connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    close(Fd);
    return Ok;
}

// Whether a platform plugin file matches Pattern, in Qt's folder or QT_PLUGIN_PATH.
bool PlatformPluginInstalled(const QString& Pattern)
{
    QStringList Dirs{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    Dirs += qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& D : Dirs)
        if (!QDir(D + QStringLiteral("/platforms")).entryList({Pattern}).isEmpty())
            return true;
    return false;
}

// Removes Qt's -platform option (and its value) from the arguments.
void DropPlatformOption(int& Argc, char* Argv[])
{
    // Argv[0] is kept. "-platform xcb" drops both words; a trailing "-platform" with no value ends
    // the loop.
    int Out = 1;
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        if (Arg == "-platform" || Arg == "--platform") {
            ++I;
            continue;
        }
        if (Arg.starts_with("-platform=") || Arg.starts_with("--platform="))
            continue;
        Argv[Out++] = Argv[I];
    }
    // Keeps the array null-terminated after shrinking, as argv is.
    Argv[Out] = nullptr;
    Argc = Out;
}

} // namespace

TPlatformFacts GatherPlatformFacts(int Argc, char* Argv[])
{
    TPlatformFacts F;
    // Arguments take precedence over the environment, as they do for Qt.
    const auto Platform = QtOptionValue(Argc, Argv, "platform");
    F.Chosen = Platform ? *Platform : Env("QT_QPA_PLATFORM") ? Env("QT_QPA_PLATFORM") : "";
    const auto Display = QtOptionValue(Argc, Argv, "display");
    F.XDisplay = Display ? *Display : Env("DISPLAY") ? Env("DISPLAY") : "";
    if (!F.XDisplay.empty())
        F.X = platform::ProbeXDisplay(F.XDisplay);
    const char* Session = Env("XDG_SESSION_TYPE");
    F.WaylandSession = Env("WAYLAND_DISPLAY") || (Session && std::strcmp(Session, "wayland") == 0);
    F.WaylandDisplay = Env("WAYLAND_DISPLAY") ? Env("WAYLAND_DISPLAY") : "wayland-0";
    const std::string Name = PlatformName(F.Chosen);
    // Wayland is probed only when it can matter; otherwise both flags stay false.
    if (Name.starts_with("wayland") || (Name.empty() && F.WaylandSession)) {
        // A set WAYLAND_SOCKET counts as a compositor answering, without probing.
        F.WaylandAnswers = Env("WAYLAND_SOCKET") || WaylandSocketAnswers(F.WaylandDisplay);
        F.WaylandPlugin = PlatformPluginInstalled(QStringLiteral("libqwayland-*.so"));
    }
    if (!Name.empty() && Name != "xcb" && !Name.starts_with("wayland"))
        F.PluginExists = PlatformPluginInstalled(QStringLiteral("libq%1.so").arg(QString::fromStdString(Name)));
    return F;
}

namespace {
// The user's own QT_QPA_PLATFORM, to give back to the programs started from here.
std::optional<std::string> UsersPlatform;
// Ensures that RestorePlatformVariable undoes only SelectPlatform's own change, and only once.
bool PlatformSet = false;
} // namespace

bool SelectPlatform(int& Argc, char* Argv[])
{
    const TPlatformDecision D = DecidePlatform(GatherPlatformFacts(Argc, Argv));
    const char* Program = Argc > 0 && Argv[0] && *Argv[0] ? Argv[0] : "tpicker";
    if (!D.Say.empty())
        std::fprintf(stderr, "%s: %s\n", Program, D.Say.c_str());
    // A refusal returns after its message, without recording any session kind.
    if (!D.Run)
        return false;
    RecordSessionKind(D.Wayland ? TSessionKind::Wayland : TSessionKind::X11);
    if (!D.Platform.empty()) {
        DropPlatformOption(Argc, Argv);
        // Uses getenv rather than Env, so a value the user set to empty is kept and restored as
        // empty.
        if (const char* Users = std::getenv("QT_QPA_PLATFORM"))
            UsersPlatform = Users;
        setenv("QT_QPA_PLATFORM", D.Platform.c_str(), 1);
        PlatformSet = true;
    }
    return true;
}

void RestorePlatformVariable()
{
    if (!PlatformSet)
        return;
    if (UsersPlatform)
        setenv("QT_QPA_PLATFORM", UsersPlatform->c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");
    PlatformSet = false;
}

bool ScaleSupported(const char* Program)
{
    // Reports only the first screen that is below 1 and stops there.
    for (const QScreen* Screen : QGuiApplication::screens())
        if (Screen->devicePixelRatio() < 1.0) {
            std::fprintf(stderr,
                         "%s: the scale factor %g is below 1, which Tavrin Picker does not support; "
                         "use QT_SCALE_FACTOR=1 or more\n",
                         Program, Screen->devicePixelRatio());
            return false;
        }
    return true;
}
