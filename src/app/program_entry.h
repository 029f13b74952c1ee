#pragma once

namespace lw {

// Sets up the running QApplication as the program shows itself, for the program, its window
// tests and its benchmarks alike: the application's name and the display name that titles
// every box, the program's icon, the Tahoma font registered where fonts-wine keeps it, and the
// German language, with Qt's German texts for its own dialogs and buttons (embedded, so no file
// beside the program is needed).
// Call once, after the QApplication is created and before any window.
void configureApplication();

// Runs the program: configures the application, chooses the settings file's folder (beside the
// executable, or per user when that folder cannot be written), creates the main window (which
// runs its start-up sequence), shows it and runs the event loop until it is closed. Returns the
// exit code.
int runProgram(int argc, char** argv);

}  // namespace lw
