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

/// The resource folder used when --resources is not given and the folder exists (the host's
/// build-time Resources tree); otherwise ./Resources beside the binary.
void setDefaultResourceRoot(const std::string& dir);

}  // namespace sky

/// The game library defines this; without it the engine's own demo application runs.
extern "C" sky::Application* skyrendCreateApplication();
