/*
 * Builds a variant of a plug-in bundle in a temporary folder, with one GUI file swapped for the
 * test's text. The constructor copies the module folder first, because the GUI file's name comes
 * from the module found there. It then links the remaining resources and writes the fixture
 * through WriteResource, which tests can call again later.
 */
#include "testsupport/FixtureBundle.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Corvane::Test
{

namespace fs = std::filesystem;

FixtureBundle::FixtureBundle(const std::string& bundle, const std::string& guiText)
{
    const fs::path source(bundle);
    const fs::path copy = fs::path(mFolder.Path()) / source.filename();
    const fs::path modules = source / "Contents" / "x86_64-linux";
    fs::create_directories(copy / "Contents" / "x86_64-linux");
    fs::create_directories(copy / "Contents" / "Resources");
    std::string guiName;
    for (const fs::directory_entry& entry : fs::directory_iterator(modules))
    {
        const fs::path target = copy / "Contents" / "x86_64-linux" / entry.path().filename();
        fs::copy_file(entry.path(), target);
        if (entry.path().extension() == ".so")
        {
            mModule = target.string();
            // "Synth.so" gives "Synth_gui.xml".
            guiName = entry.path().stem().string() + "_gui.xml";
        }
    }
    if (mModule.empty())
        throw std::runtime_error("no module in " + modules.string());
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "Contents" / "Resources"))
        if (entry.path().filename() != guiName)
            fs::create_symlink(entry.path(), copy / "Contents" / "Resources" / entry.path().filename());
    mBundle = copy.string();
    // Needs mBundle set, since WriteResource builds its path from it.
    WriteResource(guiName, guiText);
}

void FixtureBundle::WriteResource(const std::string& relative, const std::string& text) const
{
    const fs::path path = fs::path(mBundle) / "Contents" / "Resources" / relative;
    // Opening a link for writing would follow it and overwrite the original bundle's file.
    if (fs::is_symlink(path))
        fs::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace Corvane::Test
