// Every test of this suite reads the build's asset folder, whatever the environment the runner passes.
#include <gtest/gtest.h>

#include "engine/platform/Paths.hpp"

namespace {
class BuildAssets : public ::testing::Environment {
public:
    void SetUp() override { engine::Paths::SetAssetDir(LASTLINE_TEST_ASSETS); }
};
const auto* const kBuildAssets = ::testing::AddGlobalTestEnvironment(new BuildAssets);
}  // namespace
