#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
namespace DeclarativeUI
{
class UIBuilder;
}

/** A button standing for one block of a set of like blocks ("copyblockcomp").
    A press offers "Copy to <block> <label>" for every other block; the
    choice emits "PerformCopyPaste" (source, destination, both from 0) and
    "CopyItemClickedVoid" inside one undo step named after the copy. Bound
    to a data parameter holding the block order, the destination is taken
    through that order. GUI thread only. */
class CopyBlockComponent : public Button, public DeclarativeUI::IViewControlled
{
public:
    CopyBlockComponent(const std::string& name, bool toggleable, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId, int ownIndex, int blockCount, std::string blockName, bool useLetters,
                       std::vector<std::string> indexNames, IPresetManager* presetManager);
    ~CopyBlockComponent() override;

    /** The creator of "copyblockcomp". Throws CException. */
    static std::unique_ptr<CopyBlockComponent> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    bool TryRegisterSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    /** The label of block i, counted from 1. */
    std::string GetBlockLabel(int index) const;
    /** One item per other block, ids from firstId; also filled into other
        widgets' context menus. */
    void AddCopyMenuItems(juce::PopupMenu& menu, int firstId, const std::string& prefix) const;
    /** Runs the copy of a chosen item; ids outside the block range (0: the
        menu was dismissed) do nothing. */
    void PerformCopyFromMenu(int chosenId, int firstId);

    void SetOwnIndex(int index) { mOwnIndex = index; }
    int GetOwnIndex() const { return mOwnIndex; }
    int GetBlockCount() const { return mBlockCount; }
    void SetMenuItemNames(const std::string& text);
    const std::vector<std::uint8_t>& GetBlockOrder() const { return mBlockOrder; }

private:
    bool IsBound() const { return HasController(); }
    /** The destination of block d (from 0), through the order when bound;
        −1 when the order cannot say. */
    int DestinationOf(int chosenBlock) const;

    std::string mBlockName;
    std::vector<std::string> mMenuItemNames;
    int mOwnIndex;
    int mBlockCount;
    std::vector<std::uint8_t> mBlockOrder;
    boost::signals2::signal<void(int, int)> mPerformCopyPaste;
    boost::signals2::signal<void()> mCopyItemClicked;
    bool mUseLetters;
    std::vector<std::string> mIndexNames;
    IPresetManager* mPresetManager;
};

} // namespace Corvane::JuceCorvaneLib
