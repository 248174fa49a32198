#pragma once
// Start-up of the window application.

namespace quillory {

// Handles --version and --profile, builds the session and the window, and runs the event
// loop; answers the process exit code.
int runApplication(int argc, char** argv);

} // namespace quillory
