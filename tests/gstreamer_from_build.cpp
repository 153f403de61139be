// SPDX-License-Identifier: GPL-3.0-or-later
// Test programs run from the build tree, away from the program's folder: the GStreamer library is
// loaded from where it is built before the first test, and the code under test finds it loaded.
#include "platform/gstreamer.h"

#include <gtest/gtest.h>

namespace {

class GStreamerFromBuild : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_NE(LoadGStreamerModule(GSTREAMER_MODULE), nullptr); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GStreamerFromBuild);

} // namespace
