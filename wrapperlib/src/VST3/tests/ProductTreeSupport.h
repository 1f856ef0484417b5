#pragma once

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace Corvane::WrapperLib::Test
{

/** A small content description the reader accepts: two host-visible
    parameters and the internal ones every product must have. */
inline const char* const kMinimalContent = R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode version="1.0.0">
  <processor instance="Main" libname="libtrellionEngine" libpath="." libpath64="engines"/>
  <vst>
    <param name="Cutoff" defaultvalnorm="0.25"/>
    <param name="Resonance" defaultvalnorm="0.5"/>
  </vst>
  <internal>
    <param name="VST3_CtrlAllSoundsOff" transmittedtoprocessor="0"/>
    <param name="VST3_CtrlAllNotesOff" transmittedtoprocessor="0"/>
  </internal>
</rootnode>
)";

/** While it lives, controllers find this program's product files (the
    minimal content description) in a temporary shared data root, and the
    user's folders lie in the same temporary folder. */
class ScopedProductTree
{
public:
    ScopedProductTree()
    {
        Resources& resources = Resources::GetInstance();
        mPreviousRoot = resources.GetSharedDataRoot();
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            mPreviousDataHome = data;
        const std::string base = resources.GetModuleBaseName();
        mFolder.WriteFile("shared/Corvane/" + base + "/" + base + ".xml", kMinimalContent);
        resources.SetSharedDataRoot(mFolder.Path() + "/shared");
        resources.SetResourcesFolder("");
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
    }
    ~ScopedProductTree()
    {
        Resources& resources = Resources::GetInstance();
        resources.SetSharedDataRoot(mPreviousRoot);
        resources.SetResourcesFolder("");
        if (mPreviousDataHome)
            ::setenv("XDG_DATA_HOME", mPreviousDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    ScopedProductTree(const ScopedProductTree&) = delete;
    ScopedProductTree& operator=(const ScopedProductTree&) = delete;

    Corvane::Test::TempFolder& Folder() { return mFolder; }

private:
    Corvane::Test::TempFolder mFolder;
    std::string mPreviousRoot;
    std::optional<std::string> mPreviousDataHome;
};

} // namespace Corvane::WrapperLib::Test
