#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The factory samples folder of an instrument (its full display name, major
    version included): "<maker folder>Samples/<name>", unless that folder is
    missing, empty, unreadable or without any permission bit while the folder
    two levels above the module's own folder (the VST3 bundle) exists; then
    "<bundle>/data/sample/<name>" when that one exists. Logs "[CONF] Samples
    located on <path>" or "[CONF] No samples folder defined." (category
    "description", level info) and returns the chosen path either way ("/"
    separated, "" only without maker folder and bundle folder). */
std::string FindSamplesFolder(const std::string& name);

/** The same search from an explicit maker folder (ending "/", or "" for none)
    and module file path. */
std::string FindSamplesFolder(const std::string& name, const std::string& makerFolder,
                              const std::string& modulePath);

} // namespace Corvane::JuceCorvaneLib
