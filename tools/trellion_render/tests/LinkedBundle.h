#pragma once

// The built bundle linked file by file into a test's folder, so that a test
// can put files of its own in place of the bundle's without changing it.

#include "testsupport/TempFolder.h"

#include <filesystem>
#include <string>

namespace Corvane::Tools::Test
{

/** Links every file of the bundle below the folder; the linked bundle's path. */
inline std::string LinkBundle(const Corvane::Test::TempFolder& folder, const std::string& bundle)
{
    namespace fs = std::filesystem;
    const fs::path source(bundle);
    const fs::path target = fs::path(folder.Path()) / source.filename();
    for (const auto& entry : fs::recursive_directory_iterator(source))
    {
        const fs::path to = target / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_hard_link(entry.path(), to);
    }
    return target.string();
}

/** Unlinks a file of the linked bundle (the bundle's own file stays as it
    is) and gives its path, for the test to write. */
inline std::filesystem::path ReplaceInLinkedBundle(const std::string& linked, const std::string& relative)
{
    const std::filesystem::path file = std::filesystem::path(linked) / relative;
    std::filesystem::remove(file);
    return file;
}

} // namespace Corvane::Tools::Test
