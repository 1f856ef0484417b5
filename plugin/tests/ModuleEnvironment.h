#pragma once

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Corvane::Test
{

/** The module's user folders in a temporary folder, and a display the GUI
    library can use, before any test touches the module. */
class ModuleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
        PrepareXDisplayForJuce();
    }

private:
    TempFolder mFolder;
};

} // namespace Corvane::Test
