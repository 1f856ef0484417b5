/*
 * Keeps one on/off switch in an atomic flag shared by the process and mirrors it in a small file.
 */
#include "wrapperlib/src/VST3/AccessibilityStateFile.h"

#include <atomic>
#include <fstream>

namespace Corvane::WrapperLib
{

namespace
{
std::atomic<bool> sAccessibilityOn{false};
} // namespace

std::optional<bool> AccessibilityStateFile::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // This exit leaves the flag at its earlier value.
    if (path.empty() || !file.is_open())
        return std::nullopt;
    std::string line;
    std::getline(file, line);
    // Binary mode keeps a carriage return, so "1" followed by one reads as off.
    const bool on = line == "1";
    sAccessibilityOn.store(on);
    return on;
}

bool AccessibilityStateFile::Save(const std::string& path, bool on)
{
    sAccessibilityOn.store(on);
    if (path.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    file << (on ? "1" : "0");
    return static_cast<bool>(file);
}

bool AccessibilityStateFile::IsOn()
{
    return sAccessibilityOn.load();
}

} // namespace Corvane::WrapperLib
