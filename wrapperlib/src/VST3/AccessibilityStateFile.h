#pragma once

#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

/** The accessibility switch kept from one instance to the next: a file
    holding "1" or "0" without a line end, and the process-wide flag the GUI
    and the hardware code read. */
class AccessibilityStateFile
{
public:
    /** The first line is exactly "1": on; any other content: off; absent
        when the file cannot be opened. */
    static std::optional<bool> Read(const std::string& path);
    /** Writes the state (truncating); the process-wide flag follows even
        when the file cannot be written. False when it was not written. */
    static bool Save(const std::string& path, bool on);
    static bool IsOn();
};

} // namespace Corvane::WrapperLib
