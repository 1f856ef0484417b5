#pragma once

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;

/** One selected filter item as the active-filters strip shows it. */
struct ActiveFilterEntry
{
    /** Category codes: 0 instrument, 1 type, 2 subtype, 3 style, 4 bank,
        7 designer, 8 artist. */
    enum Type : int
    {
        kInstrument = 0,
        kType = 1,
        kSubtype = 2,
        kStyle = 3,
        kBank = 4,
        kDesigner = 7,
        kArtist = 8
    };
    using Callback = std::function<void(const std::string& name, PresetBrowserController* owner, void* context)>;

    int type = kType;
    std::string name;
    /** Switches the item off in its category's filter. */
    Callback callback;
    PresetBrowserController* owner = nullptr;
    void* context = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
