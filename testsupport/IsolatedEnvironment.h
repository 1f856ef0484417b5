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

/** What every test program runs in, registered for each by the build:
    - HOME and the XDG user folders point into a temporary folder for the
      whole run, TMPDIR at another, so that no test (nor the plug-in it
      loads) reads or writes the real user's files or another program's
      temporary ones; a test that needs a layout of its own still sets the
      variables itself;
    - without a display of its own (DISPLAY unset), the GUI library runs
      headless: left unset, it would open display :0, which on a shared
      machine may be another program's virtual server, gone mid-test. */
class IsolatedEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    /** The folder HOME points at while the tests run. */
    static const std::string& HomePath();

private:
    std::unique_ptr<TempFolder> mFolder;
    std::unique_ptr<TempFolder> mTemporary; // TMPDIR
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

} // namespace Corvane::Test
