#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The action "param_block_modifier": the reset, copy, cut and swap commands
    of repeated units (modules, slots, lanes) whose parameters differ by one
    index in their names. The units are blocks of parameter ids; slots
    "ResetBlock" (block), "CopyPasteBlock", "CutPasteBlock" and "SwapBlock"
    (two blocks) write them. "BeforePaste"/"AfterPaste" bracket a copy and
    "BeforeSwap"/"AfterSwap" a swap; each exists only once a connection asked
    for it. A bad block index is logged and writes nothing. Message thread
    only; owned by the UI builder. */
class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals
{
public:
    /** One run of consecutive ids repeated in every block. */
    struct Entry
    {
        std::uint32_t start = 0;
        /** From one block's run to the next; the run length without a block size. */
        std::uint32_t stride = 0;
        /** Ids of the first block that copies (and cuts) leave alone, ascending. */
        std::vector<std::uint32_t> copyIgnore;
        /** Ids of the first block that swaps leave alone, ascending. */
        std::vector<std::uint32_t> swapIgnore;
    };
    using BlockSet = std::vector<Entry>;

    static std::unique_ptr<ParamBlockModifier> Create(XmlNode& node, const std::string& title,
                                                      DeclarativeUI::SShared& context);

    /** One set: stride mode, block j of entry e at e.start + j × e.stride;
        several sets: group mode, block j is set j. */
    ParamBlockModifier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, std::vector<BlockSet> sets, int maxBlock, int blockSize);

    void ResetBlock(int block);
    void PasteBlock(int source, int destination, bool cut);
    void SwapBlock(int left, int right);

    /** The ids bound for these sets and this many blocks, in binding order. */
    static std::vector<int> BoundIds(const std::vector<BlockSet>& sets, int maxBlock, int blockSize);

    void UpdateViewFromModel(int) override {}
    bool TryRegisterSignal(const std::string& name) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Slots::TryRegisterSlot;

    bool InRange(int block, const char* operation) const;
    /** The set of a block and the block's index inside it. */
    const BlockSet& SetOf(int block, int& local) const;
    int RunLength(const Entry& entry) const;
    void Reset(int paramId);

    std::vector<BlockSet> mSets;
    bool mGroupMode = false;
    int mMaxIndex = -1;
    int mBlockSize = -1;
    std::unique_ptr<boost::signals2::signal<void()>> mBeforePaste;
    std::unique_ptr<boost::signals2::signal<void()>> mAfterPaste;
    std::unique_ptr<boost::signals2::signal<void()>> mBeforeSwap;
    std::unique_ptr<boost::signals2::signal<void()>> mAfterSwap;
};

} // namespace Corvane::JuceCorvaneLib
