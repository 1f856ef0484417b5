/*
 * Gives a test a uniquely named folder and clears it away afterwards. The constructor lets mkdtemp
 * choose the name and create the folder, and the other members build on that path. Failures while
 * creating or writing throw, whereas those during removal are ignored.
 */
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Corvane::Test
{

TempFolder::TempFolder()
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = buffer.data();
}

TempFolder::~TempFolder()
{
    // Error codes throughout, because an exception must not leave a destructor.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable first.
    for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        // Links are skipped, as changing permissions through one would alter a folder elsewhere.
        // The iterator enters a folder on its next increment, after access was granted.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(mPath, ec);
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    const std::filesystem::path path = std::filesystem::path(mPath) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string TempFolder::ReadFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Corvane::Test
