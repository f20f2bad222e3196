#pragma once

namespace m10 {

// While an object of this class lives, Ctrl-C and closing the terminal (on
// POSIX SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing
// the console window, but not logging off or shutting down: see
// InterrupcaoConsolaWindows.cpp)
// only ask the program to stop, and it stops when it is ready: every lock let
// go by its owner, no file half-written. A second Ctrl-C ends the program at
// once, as it would without this. One object at a time.
class InterrupcaoConsola {
public:
    InterrupcaoConsola();
    ~InterrupcaoConsola();
    InterrupcaoConsola(const InterrupcaoConsola&) = delete;
    InterrupcaoConsola& operator=(const InterrupcaoConsola&) = delete;

    // Whether the program was asked to stop; any thread may ask.
    static bool pedida();
};

}  // namespace m10
