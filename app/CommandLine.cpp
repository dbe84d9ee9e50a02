/*
 * Decides what the command line asks for before Qt is started. ParseCommandLine walks the
 * arguments left to right: --help, -h or --version ends the walk at once, Qt's flags are skipped,
 * Qt's options that take a value skip that value too, and anything else is refused.
 * AnswerCommandLine acts on the result. QtOptionValue reads one Qt option's value on its own,
 * apart from the parse.
 */
#include "CommandLine.h"

#include "BuildInfo.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Qt's options that take a value in the next argument (or after '='), and those that
// stand alone. Qt accepts each with one dash or two.
constexpr std::array<std::string_view, 15> QtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "name", "title", "style", "stylesheet", "visual"};
constexpr std::array<std::string_view, 6> QtFlags{"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                  "qmljsdebugger"};

// The option's name without its dashes and any "=value"; empty when Arg is no option.
std::string_view OptionName(std::string_view Arg)
{
    // A lone "-" or an argument without a leading dash gives an empty name, which is on neither
    // list, so the parse refuses it.
    if (Arg.size() < 2 || Arg[0] != '-')
        return {};
    Arg.remove_prefix(Arg[1] == '-' ? 2 : 1);
    // "--style=fusion" and "-style" both give "style"; "-display=:1" gives "display".
    return Arg.substr(0, Arg.find('='));
}

template <std::size_t N> bool Among(const std::array<std::string_view, N>& Names, std::string_view Name)
{
    for (const std::string_view N2 : Names)
        if (N2 == Name)
            return true;
    return false;
}

} // namespace

TCommandLine ParseCommandLine(int Argc, const char* const Argv[])
{
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        // Order counts: in "foo --help" the walk refuses "foo" before it reaches --help.
        if (Arg == "--help" || Arg == "-h")
            return {TCommand::Help, {}};
        if (Arg == "--version")
            return {TCommand::Version, {}};
        const std::string_view Name = OptionName(Arg);
        if (Among(QtFlags, Name))
            continue;
        if (Among(QtOptionsWithValue, Name)) {
            if (Arg.find('=') != std::string_view::npos)
                continue;
            // A valued option that ends the line has no value to take, so it is refused.
            if (I + 1 >= Argc)
                return {TCommand::Refuse, std::string(Arg)};
            // The value is skipped unread, so "-style --help" runs with "--help" as the style.
            ++I; // its value
            continue;
        }
        return {TCommand::Refuse, std::string(Arg)};
    }
    // Run with no offending argument, also when there are no arguments at all.
    return {};
}

std::optional<std::string> QtOptionValue(int Argc, const char* const Argv[], std::string_view Option)
{
    std::optional<std::string> Value;
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        if (OptionName(Arg) != Option)
            continue;
        // A later bare occurrence with nothing after it leaves the earlier value in place.
        if (const auto Equals = Arg.find('='); Equals != std::string_view::npos)
            Value = std::string(Arg.substr(Equals + 1));
        else if (I + 1 < Argc)
            Value = Argv[++I];
    }
    return Value;
}

std::string UsageText(const char* Program)
{
    return std::string("Usage: ") + Program +
           " [--help] [--version]\n"
           "Tavrin Picker: compose a colour from red, green and blue, take one from the\n"
           "screen with the eyedropper or from the web-safe palette, and copy its HTML\n"
           "code. It takes no arguments of its own; Qt's options, such as -platform and\n"
           "-display, are passed on to Qt.\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
}

std::string VersionText() { return "Tavrin Picker " TAVRIN_VERSION "\n"; }

int AnswerCommandLine(int Argc, char* Argv[])
{
    // Used when argv[0] is missing or empty, so the messages still name a program.
    const char* Program = Argc > 0 && Argv[0] && *Argv[0] ? Argv[0] : "tpicker";
    const TCommandLine Line = ParseCommandLine(Argc, Argv);
    switch (Line.Command) {
    case TCommand::Run:
        return -1;
    case TCommand::Help:
        std::fputs(UsageText(Program).c_str(), stdout);
        return 0;
    case TCommand::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCommand::Refuse:
        std::fprintf(stderr, "%s: unknown argument '%s'; see %s --help\n", Program, Line.Offending.c_str(),
                     Program);
        return 2;
    }
    // Reached only if Command holds a value outside the four cases.
    return -1;
}
