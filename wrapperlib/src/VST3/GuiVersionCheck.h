#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** The plug-in's version against the version its resources were made for. */
class GuiVersionCheck
{
public:
    /** "" when the two texts are equal (compared exactly), else the message
        the editor shows. */
    static std::string MismatchText(const std::string& pluginVersion, const std::string& resourcesVersion);
};

} // namespace Corvane::WrapperLib
