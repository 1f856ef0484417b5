#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

/** What the keyboard screen's component tree asks of the plug-in object.
    Message thread; WriteDataParam may be called from elsewhere and then
    posts the write. */
class IOutputHWOwner
{
public:
    virtual ~IOutputHWOwner() = default;

    /** The reserved internal data parameter of that name: its id and the
        largest value it holds; false when it does not exist. */
    virtual bool FindReservedDataParam(const std::string& name, std::uint32_t& id, std::size_t& dataSize) = 0;
    /** Sets the data value as a hardware edit (origin 2), from where the
        output manager sends it to the device. */
    virtual void WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes) = 0;
    /** Null when the plug-in has none yet. */
    virtual JuceCorvaneLib::IPresetManager* GetPresetManager() = 0;
    /** Toggles the like of the preset highlighted on the hardware. */
    virtual void LikeHighlightedPreset() = 0;

    //--- The preset browser behind the hardware's browsing
    virtual bool HasPresetBrowser() const = 0;
    virtual bool PresetBrowserSupportsMultiPart() const { return false; }
    /** Above 0 asks for the liked-only filter; otherwise the filter view
        recomputes and applies its own liked-only flag. */
    virtual void SetLikedFilter(std::int32_t /*value*/) {}
    /** Sets the like of the loaded preset. */
    virtual void SetLoadedPresetLiked(bool /*liked*/) {}
};

} // namespace Corvane::WrapperLib
