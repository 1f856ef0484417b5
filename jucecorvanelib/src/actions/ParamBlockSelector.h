#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "param_block_selector": one set of widgets edits one block of
    a repeated parameter group at a time. When its discrete selector
    parameter moves, every target (a parameter-bound widget, the bound
    descendants of a panel, or a bound action) is rebound from the current
    block to the chosen one by shifting its ids by a multiple of the block
    size. "BlockUpdating" (1, then 0) brackets the rebinding and
    "BlockUpdated" follows it. A block without parameters is refused and the
    targets stay where they are. Message thread only; owned by the UI
    builder. */
class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    /** The first block of one pattern: block n starts at first + n × size. */
    struct Block
    {
        int first = 0;
        int size = 0;
    };

    static std::unique_ptr<ParamBlockSelector> Create(XmlNode& node, const std::string& title,
                                                      DeclarativeUI::SShared& context);

    /** Throws when the selector's value count times a block size overflows. */
    ParamBlockSelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                       int selectorParamId, std::vector<Block> blocks, bool firstItemNone, bool ignoreOutside);

    /** −1: no limit. */
    void SetMaxBlockIndex(int index) { mMaxBlockIndex = index; }
    /** Records which block holds each of the view's ids; component (may be
        null) is watched so that its deletion drops the target. */
    void AddTarget(const std::string& name, DeclarativeUI::IViewControlled& view,
                   DeclarativeUI::SmartComponent* component);
    /** The bound descendants of the component, depth first, skipping the
        excluded names and everything below them. */
    void AddTargetTree(DeclarativeUI::SmartComponent& component, const std::set<std::string>& excluded);
    void SelectBlock(int block);
    int GetCurrentBlock() const { return mCurrentBlock; }

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::Signals::TryRegisterSignal;

    struct Target
    {
        DeclarativeUI::IViewControlled* view = nullptr;
        DeclarativeUI::SmartComponent* component = nullptr;
        /** Per entry of the view's list: the block holding its id, −1 for none. */
        std::vector<int> blocks;
    };

    void ReadTargetNode(XmlNode& child, DeclarativeUI::SShared& context);
    std::string DescribeBlocks() const;
    std::string NameOf(int paramId) const;
    /** Whether every pattern's block n has parameters. */
    bool HasParameters(int block) const;

    boost::signals2::signal<void(int)> mBlockUpdating;
    boost::signals2::signal<void()> mBlockUpdated;
    std::vector<Block> mBlocks;
    int mCurrentBlock = 0;
    int mMaxBlockIndex = -1;
    bool mFirstItemNone = false;
    bool mIgnoreOutside = false;
    int mSelectorParamId = -1;
    std::vector<Target> mTargets;
};

} // namespace Corvane::JuceCorvaneLib
