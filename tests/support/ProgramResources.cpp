#include <gtest/gtest.h>

#include "framework/ResourceLookup.h"
#include "res/ProgramResources.h"

namespace {

// The program hands its resources to the framework at start; every test program that
// links this does the same before its first test, so the framework's texts are the
// program's ones.
class ProgramResourcesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { fw::InstallResources(&res::ProgramResources()); }
};

[[maybe_unused]] ::testing::Environment* const kProgramResources =
    ::testing::AddGlobalTestEnvironment(new ProgramResourcesEnvironment);

}  // namespace
