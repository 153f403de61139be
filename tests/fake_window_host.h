// A window host that records what the program asked of the window.
#pragma once

#include "platform/window_host.h"

#include <optional>

class FakeWindowHost final : public WindowHost {
public:
    void Terminate(int exitCode) override { exitCode_ = exitCode; }

    std::optional<int> exitCode_;
};
