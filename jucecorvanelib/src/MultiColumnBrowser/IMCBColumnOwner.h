#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/MCBItemInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What a browser column and its rows ask of the browser that owns them:
    the row descriptions, the row clicks and removals, and the keys and
    mouse entries the column passes on. */
class IMCBColumnOwner
{
public:
    virtual ~IMCBColumnOwner() = default;

    virtual MCBItemInfo GetItemInfo(std::uint64_t column, std::uint64_t row) = 0;
    virtual bool OnItemClicked(std::uint64_t column, std::uint64_t row) = 0;
    virtual void OnItemDoubleClicked() = 0;
    /** The row's delete icon was clicked. */
    virtual void ConfirmRemoveAt(std::uint64_t column, std::uint64_t row) = 0;
    virtual void OnColumnMouseEnter(const juce::MouseEvent& e) = 0;
    virtual bool OnColumnKeyPressed(const juce::KeyPress& key) = 0;

    /** Grid columns turn the owner's arrow-key walk off. */
    virtual void SetKeyboardNavigation(bool) {}

    /** Icon texts of leaf and folder rows, normal and active; empty for none. */
    virtual std::string GetLeafIconText() const { return {}; }
    virtual std::string GetLeafActiveIconText() const { return {}; }
    virtual std::string GetNodeIconText() const { return {}; }
    virtual std::string GetNodeActiveIconText() const { return {}; }
};

} // namespace Corvane::JuceCorvaneLib
