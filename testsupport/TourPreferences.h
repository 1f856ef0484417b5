#pragma once

// The first-run tours of the product's editor (the "Welcome" and "Thank You
// For Updating!" popups) are offered once, then remembered in the module's
// real preferences file. A test home that says both offers were made opens
// the editor as a returning user does: no popup covers what the test clicks
// or pictures.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace Corvane::Test
{

/** The preferences file of the plug-in module `moduleBase` (its main slot)
    below a user data home (what XDG_DATA_HOME names). */
inline std::string PreferencesFile(const std::string& dataHome, const std::string& moduleBase)
{
    return dataHome + "/Corvane/" + moduleBase + "/tmp/plugin.pref.xml";
}

/** Writes into that file "StartTutoOnLaunch" 0 and "StartNewsTuto" 3 (both
    offers made); the file's other entries stay. */
inline void MarkToursOffered(const std::string& dataHome, const std::string& moduleBase)
{
    const std::filesystem::path file = PreferencesFile(dataHome, moduleBase);
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string entries = "<gui name=\"StartTutoOnLaunch\" value=\"0.000000\"/>\n"
                                "<gui name=\"StartNewsTuto\" value=\"3.000000\"/>\n";
    const std::size_t end = text.rfind("</rootnode>");
    if (end == std::string::npos)
        text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + entries + "</rootnode>\n";
    else
    {
        const std::regex earlier("<gui name=\"Start(TutoOnLaunch|NewsTuto)\"[^>]*/>\\s*");
        std::string body = std::regex_replace(text.substr(0, end), earlier, "");
        text = body + entries + text.substr(end);
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace Corvane::Test
