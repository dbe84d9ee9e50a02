#pragma once
// Which Qt platform the picker starts on, decided before the application object
// exists: a display it cannot use gets one plain line on standard error and exit
// status 1 instead of Qt's abort, a Wayland choice that cannot work falls back to a
// working X display, and platforms that show no window are refused.
#include "Display.h"

#include <string>

struct TPlatformFacts {
    std::string Chosen;         // -platform or else QT_QPA_PLATFORM; empty: none chosen
    std::string XDisplay;       // -display or else DISPLAY; empty: none
    platform::TXDisplayProbe X; // what that display offers, when there is one
    std::string WaylandDisplay; // the compositor's socket, WAYLAND_DISPLAY or Qt's default
    bool WaylandAnswers = false; // a compositor accepts connections on it
    bool WaylandPlugin = false;  // Qt's Wayland platform plugin is installed
    bool WaylandSession = false; // WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland is set
    bool PluginExists = false;   // the plugin of another chosen platform is installed
};

struct TPlatformDecision {
    bool Run = false;
    std::string Platform; // the platform to start Qt on; empty: leave it to Qt
    std::string Say;      // one line for standard error, without the program's name
    bool Wayland = false; // the screen cannot be read: the eyedropper asks the portal
};

TPlatformDecision DecidePlatform(const TPlatformFacts& Facts);

// The facts of this process: its arguments, its environment and the displays.
TPlatformFacts GatherPlatformFacts(int Argc, char* Argv[]);

// Decides, says what there is to say, records the session kind and selects the
// platform (dropping -platform from the arguments where it is overruled). False when
// the picker cannot run; the caller then exits with status 1.
bool SelectPlatform(int& Argc, char* Argv[]);

// Once Qt has read it: QT_QPA_PLATFORM as the user left it, for the programs the
// picker starts (the browser, the clipboard keeper).
void RestorePlatformVariable();

// With the application object: false, after one line on standard error, when a
// screen runs at a scale factor below 1, where Qt leaves most of the window undrawn.
bool ScaleSupported(const char* Program);
