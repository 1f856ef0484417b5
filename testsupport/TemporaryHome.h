#pragma once

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** The home of every test program: HOME and the XDG user folders point into
    a temporary folder for the whole run, so that no test (nor the plug-in it
    loads) reads or writes the real user's files. Registered for every test
    program by the build; a test that needs a layout of its own still sets
    the variables itself. */
class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    /** The folder HOME points at while the tests run. */
    static const std::string& Path();

private:
    std::unique_ptr<TempFolder> mFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

} // namespace Corvane::Test
