#pragma once
// The program entry: creates the application, the windows, and runs the message loop.
// Returns the process exit code.
int RunProgram(int argc, char** argv);
