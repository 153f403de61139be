// What the program asks of the window that shows it.
#pragma once

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Ends the process at once with the given exit code, without closing the window.
    virtual void Terminate(int exitCode) = 0;
};
