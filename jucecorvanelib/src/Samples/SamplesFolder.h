#pragma once

#include <cstddef>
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

/** A sample path read from a preset file ("\\" read as "/"), made absolute
    under the samples root with one separator, whether or not the root ends
    with one: an absolute path, one climbing out of the root or one longer
    than maxBytes once joined is refused ("" and an error in the log
    category). "" stays "". */
std::string SamplePathUnderRoot(const std::string& value, const std::string& samplesRoot, std::size_t maxBytes,
                                const char* logCategory);

/** What a preset file stores for a sample: its path relative to the samples
    root ("Kicks/a.wav"), whatever the root's spelling. A path outside the
    root (whole components compared) is refused: "" and an error. */
std::string SamplePathRelativeToRoot(const std::string& path, const std::string& samplesRoot,
                                     const char* logCategory);

} // namespace Corvane::JuceCorvaneLib
