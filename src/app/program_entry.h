#pragma once
// The program from process start to exit status: the environment's modes and UI script, the
// start-up description, the single-instance guard, the drawn windows (unless headless), the UI
// library's paths and the current directory, the main window and its message loop, and the
// ending that every way out of the loop runs (stop the loop, wait for a running device write,
// save, stop the device threads, the signal watcher and the guard's listener, take the tray icon off
// the desktop, then destroy the windows). Drawn, the tray icon goes on the user's desktop too.
//
// Called once by main on the process's first thread, which becomes the UI thread.
namespace mousecfg {

// The exit status: 0, 1 when the program cannot run here (no display for drawn windows, no main
// window), 2 for a bad environment value or a UI script that failed.
int RunProgram(int argc, char** argv);

}  // namespace mousecfg
