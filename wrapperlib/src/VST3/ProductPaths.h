#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** The product's files LocateProductFiles found for the instance ("" for
    one it did not find). */
struct ProductPaths
{
    /** The content description. */
    std::string mParamXML;
    std::string mActionsXML;
    std::string mMidiConfigXML;
    /** The GUI file the next LoadGUI builds. */
    std::string mGUIXML;
    std::string mAccessibilityPath;
};

} // namespace Corvane::WrapperLib
