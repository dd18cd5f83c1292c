#pragma once

// The program's start-up: the steps before the application object exists,
// then the application object, its menu handlers and the event loop.
namespace startup {

// Display scaling and the file types, before the application object exists.
void earlyStartup();
// Runs the whole program; returns its exit status.
int run(int &argc, char **argv);

} // namespace startup
