#pragma once

#include <string>

namespace Corvane::Test
{

/** A fresh folder under the system's temporary folder, removed with
    everything in it when the object goes away. */
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /** Absolute path, without a trailing "/". */
    const std::string& Path() const { return mPath; }
    /** Path() + "/" + relative. */
    std::string operator/(const std::string& relative) const { return mPath + "/" + relative; }

    /** Writes a file (creating its folders) and returns its absolute path. */
    std::string WriteFile(const std::string& relative, const std::string& content) const;
    static std::string ReadFile(const std::string& path);

private:
    std::string mPath;
};

} // namespace Corvane::Test
