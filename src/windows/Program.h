#pragma once
// The program entry: creates the application, the windows, and runs the message loop.
// Returns the process exit code.
int RunProgram(int argc, char** argv);

// The program's title: the application title, the main window's caption and the message boxes' caption.
inline constexpr char16_t ProgramTitle[] = u"Tallyhold フリー版";
