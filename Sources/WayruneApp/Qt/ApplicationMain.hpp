#pragma once

namespace wayrune {

// Runs the tray application until it is quit or receives SIGTERM or SIGINT, and returns
// the process's exit status. A second start hands its arguments to the running one and
// returns at once. Without a desktop session it says so and returns 1, before the toolkit
// is touched.
int runApplication(int argc, char** argv);

}  // namespace wayrune
