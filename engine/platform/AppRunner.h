#pragma once
// Runs an application from the command line: a desktop window, or with --headless no window.

#include <string>

namespace sky {

class Application;

/// Parses the options (see --help), creates the window or the headless surface, launches the
/// application and drives the director's frames until the director ends or the frame limit is
/// reached. Returns the process exit status: 0 on a clean run, 1 with the reason on stderr on
/// a bad option, a bad replay line or an engine assertion.
int runApplication(Application& app, int argc, char** argv);

/// The program folder and Resources tree of the build; read only by the program that still
/// sits in that folder (see findResourceRoot).
void setBuildTree(const std::string& programDir, const std::string& resources);

}  // namespace sky

/// The game library defines this; without it the engine's own demo application runs.
extern "C" sky::Application* skyrendCreateApplication();
