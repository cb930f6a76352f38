#pragma once
// The whole program as main runs it: the command line, the application and the main window. One
// function, so that bench/startup_probe starts exactly what a user starts.

namespace app {

class Host;

// Told of the steps of a start with the main window; bench/startup_probe times them.
class StartupWatch {
public:
    virtual ~StartupWatch() = default;
    // The application exists and the command line asks for the main window.
    virtual void applicationMade() {}
    // The main window's host has been made, before it is shown.
    virtual void windowMade(Host& host) = 0;
};

// Runs the program on `argv` and returns its exit code.
int run(int argc, char** argv, StartupWatch* watch = nullptr);

} // namespace app
