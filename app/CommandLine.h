#pragma once
// What the command line asks of tpicker before Qt sees it. The picker takes no
// arguments of its own beyond --help and --version; Qt's own options (-platform,
// -display, -style, ...) pass through to the application object untouched.
#include <optional>
#include <string>
#include <string_view>

enum class TCommand { Run, Help, Version, Refuse };

struct TCommandLine {
    TCommand Command = TCommand::Run;
    std::string Offending; // the argument refused, for Refuse
};

TCommandLine ParseCommandLine(int Argc, const char* const Argv[]);

// The value given to one of Qt's options (Option without dashes, e.g. "platform"),
// the last one where it is given twice.
std::optional<std::string> QtOptionValue(int Argc, const char* const Argv[], std::string_view Option);

// The text --help prints, naming the program as it was started.
std::string UsageText(const char* Program);
// The text --version prints.
std::string VersionText();

// Carries out Help, Version and Refuse on stdout/stderr; the exit status, or -1 when
// the picker should run.
int AnswerCommandLine(int Argc, char* Argv[]);
