#pragma once

#include "testsupport/TempFolder.h"

#include <string>

namespace Corvane::Test
{

/** A copy of a built plug-in bundle whose editor shows a test's GUI file:
    the module is copied (a host keeps one instance of a module file, so a
    link would be the original bundle), the other product files are linked,
    and "<module>_gui.xml" is the fixture. Lives in its own temporary
    folder. */
class FixtureBundle
{
public:
    FixtureBundle(const std::string& bundle, const std::string& guiText);

    /** The copy's ".vst3" folder. */
    const std::string& Bundle() const { return mBundle; }
    /** The copy's module file. */
    const std::string& Module() const { return mModule; }
    /** Replaces a file of the copy's Resources folder. */
    void WriteResource(const std::string& relative, const std::string& text) const;

private:
    TempFolder mFolder;
    std::string mBundle;
    std::string mModule;
};

} // namespace Corvane::Test
