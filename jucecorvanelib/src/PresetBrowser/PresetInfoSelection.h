#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetBrowserController;
class IPresetManager;

/** The preset information panel's working object: the presets it shows (a
    PresetInfo), finding their keys, reading their characteristics and
    writing characteristic edits back through the browser's model. Message
    thread only. */
class PresetInfoSelection
{
public:
    /** Characteristic type -> (name, ticked) pairs the user changed. */
    using CharacteristicEdits = std::map<std::string, std::vector<std::pair<std::string, bool>>>;
    using Characteristics = std::map<std::string, std::vector<std::string>>;

    /** The manager may be null (the operations here do not use it). */
    PresetInfoSelection(IPresetBrowserController& controller, IPresetManager* manager);

    /** The record becomes a copy of info; the key of the preset it names
        (by stored path and name, else by pack, instrument of the preset or
        of a part, name, factory and hidden flags) is appended when found.
        Always true. */
    bool FindPresetKey(const PresetInfo& info);
    /** The characteristics of the key at index (all keys for a negative
        index or one outside the list), each type's names in name order and
        without repeats. */
    void GetCharacteristics(Characteristics& characteristics, int index);
    /** One key: its links become newCharacteristics. Several keys: each
        keeps its characteristics but the unticked ones and gains the ticked
        ones. Each preset is one transaction (none of its own while the
        browser populates). False when the database was not writable for
        some preset. */
    bool ApplyCharacteristics(const Characteristics& newCharacteristics, const CharacteristicEdits& edits);

    PresetInfo& GetInfo() { return info; }
    const PresetInfo& GetInfo() const { return info; }

private:
    IPresetBrowserController& controller;
    IPresetManager* manager;
    PresetInfo info;
};

} // namespace Corvane::JuceCorvaneLib
