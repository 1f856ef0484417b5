#pragma once

#include "jucecorvanelib/src/Preset/FileToExport.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;

/** What ExportPresets answers: ok, or the reason shown to the user. */
struct ExportResult
{
    bool ok = false;
    std::string error;
};

/** Called for every exported preset with a copy of its record, which is what
    the pack receives: lists the files to carry and may rewrite the copy's
    references to where those files lie after an import. */
using ExportFilesHook = std::function<void(PresetData& copy, std::vector<FileToExport>& files)>;

struct ExportOptions
{
    /** Where the presets' files (and so their images) lie; "" for
        GetPresetsFolder(). */
    std::string presetsRoot;
    /** Empty: no preset carries files. */
    ExportFilesHook collectFiles;
};

/** Writes the records into one preset pack (see PresetPack.h): each preset's
    archive, its ".png" image when one lies beside its preset file under the
    presets root, and the files the hook lists for it. A destination that is
    absolute or holds ".." is skipped with a log line; when two files share a
    destination, the first one is kept, and so is the first of two presets of
    one name.

    The pack is written beside the destination and renamed over it when
    complete, so a failure leaves no partial pack and keeps an existing file.
    Errors: "Cannot read file <path>" for a listed file or image that cannot
    be read, "Cannot write pack <destination>" otherwise (also for a preset
    without an instrument, bank or name that can name an entry). Never
    throws; the calling thread does the whole export. */
ExportResult ExportPresets(const std::string& destination, const std::vector<PresetData>& records,
                           const ExportOptions& options = {});

} // namespace Corvane::JuceCorvaneLib
