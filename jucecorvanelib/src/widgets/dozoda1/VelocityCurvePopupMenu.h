#pragma once

#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The menu of one click on the velocity curve list button: a header, one
    item per curve (ids from 1), a separator and "Save As". It owns its
    curve items; a delete request from an item is kept until the owner has
    handled it. GUI thread only. */
class VelocityCurvePopupMenu : public juce::PopupMenu
{
public:
    struct Look
    {
        juce::Font font;
        juce::Font glyphFont;
        juce::Colour hoverColour;
        juce::Colour textColour;
        juce::Colour highlightTextColour;
        /** The width a new item starts with (the list button's). */
        int itemWidth = 0;
        int itemHeight = 0;
    };

    static constexpr const char* kHeader = "Velocity Curve Presets";
    static constexpr const char* kSaveAs = "Save As";

    /** userFolder: the absolute folder of the user curves. */
    VelocityCurvePopupMenu(std::filesystem::path userFolder, Look look);

    /** Header, items and "Save As" for the curves as listed. */
    void Build(const std::vector<std::string>& names, const std::vector<bool>& userFlags, int currentIndex);
    void AddCurveItem(int id, const std::string& name, bool userCurve, bool current);
    /** Deletes the listed file of a user item and the item; a factory item
        or a vanished file changes nothing. */
    void DeleteCurveItem(int id);
    /** The menu again from the remaining items, at their current sizes. */
    void Rebuild();

    void RequestDelete() { mDeleteRequested = true; }
    bool IsDeleteRequested() const { return mDeleteRequested; }
    void ClearDeleteRequest() { mDeleteRequested = false; }
    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    /** Null for an id without item. */
    VelocityCurvePopupItem* GetItem(int id) const;
    int GetSaveAsId() const { return GetItemCount() + 1; }

private:
    void AddSaveAs();

    std::filesystem::path mUserFolder;
    Look mLook;
    std::vector<std::unique_ptr<VelocityCurvePopupItem>> mItems;
    bool mDeleteRequested = false;
};

} // namespace Corvane::JuceCorvaneLib
