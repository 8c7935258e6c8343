#pragma once
// SIGTERM and SIGINT close the main window, so that a session manager or Ctrl+C ends the program
// through the same orderly shut-down as the window's close button.
void QuitOnSignals();
