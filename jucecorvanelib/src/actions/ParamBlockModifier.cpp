/*
 * Resets, copies, cuts and swaps whole blocks of parameters through their controllers. Create
 * turns the XML into block sets, whose entries give the first parameter id and the stride of one
 * run of parameters; the constructor binds the ids and registers the slots. A block number then
 * leads through InRange and SetOf to an entry, and the id is start + local * stride + offset. With
 * more than one group, a block number selects a set; otherwise it selects a position within the
 * single set. Ignore lists hold ids of an entry's first block and must stay sorted, as they are
 * searched by bisection.
 */
#include "jucecorvanelib/src/actions/ParamBlockModifier.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Adds the "multiple_params" of a "copy_ignore" or "swap_ignore" child to
    the list of the entry its pattern names. */
void ReadIgnoreList(XmlNode& child, const std::vector<std::string>& patterns,
                    std::vector<ParamBlockModifier::Entry>& entries, int startValue, const std::string& title,
                    DeclarativeUI::SShared& context)
{
    // The pattern must equal one that has already been declared, so an ignore child has to come
    // after the block child it refers to.
    const std::string pattern = context.ExpandKnownConstants(
        XMLUtils::GetRequiredAttribute("block-start-param", &child, nullptr, {}));
    const auto found = std::find(patterns.begin(), patterns.end(), pattern);
    if (found == patterns.end())
        CORVANE_THROW(pattern + " is not a valid param name");
    // patterns and entries are filled in step by declare, so a position in one is valid in the
    // other.
    ParamBlockModifier::Entry& entry = entries[static_cast<std::size_t>(found - patterns.begin())];
    std::vector<std::uint32_t>& list = XMLUtils::NameOf(child) == "copy_ignore" ? entry.copyIgnore : entry.swapIgnore;

    // Names are resolved with the index at the start value, which gives ids in the first block.
    // PasteBlock and SwapBlock look them up in that form, whichever block they work on.
    ParamBlockPattern::ScopedIndex index(context, std::to_string(startValue));
    for (XmlNode* param = XMLUtils::FirstChildElement(child); param != nullptr;
         param = XMLUtils::NextSiblingElement(*param))
    {
        if (XMLUtils::NameOf(*param) != "multiple_params")
            continue;
        const std::string name = context.GetRequiredAttribute("param", param, nullptr, {});
        list.push_back(static_cast<std::uint32_t>(ParamBlockPattern::ResolveName(name, title, context)));
    }
    index.Remove();
    if (list.empty())
        CORVANE_THROW("No parameters found to add to the list of parameters to ignore");
    // Sorted for the binary search in Contains. A second child for the same entry adds to the same
    // list, so the whole list is sorted again.
    std::sort(list.begin(), list.end());
}

/** A "group" child: the entries again, each started at the group's first
    parameter of that entry. */
ParamBlockModifier::BlockSet ReadGroup(const XmlNode& group, const XmlNode* style,
                                       const std::vector<ParamBlockModifier::Entry>& entries,
                                       const std::string& title, DeclarativeUI::SShared& context)
{
    ParamBlockModifier::BlockSet set;
    // Numbering starts at 1 and stops at the first attribute that is missing or expands to
    // nothing, so a gap hides the ones after it. The node itself is asked before the style.
    for (std::size_t i = 1;; ++i)
    {
        const std::string name = "first-param-block-" + std::to_string(i);
        const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &group, nullptr);
        if (attribute == nullptr && style != nullptr)
            attribute = XMLUtils::FindAttribute(name, style, nullptr);
        const std::string text =
            attribute == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        if (text.empty())
            break;
        if (i > entries.size())
            CORVANE_THROW(title + ": param_block_modifier group has more first params than block entries");
        const auto start = static_cast<std::uint32_t>(ParamBlockPattern::ResolveName(text, title, context));
        // Copies the matching entry, stride and ignore lists included, so a group needs to state
        // nothing but where it starts.
        ParamBlockModifier::Entry entry = entries[i - 1];
        // Moves the ignored ids along with the block: with entry start 100 and group start 300, id
        // 105 becomes 305. A group that starts lower works too, as the unsigned difference wraps
        // and wraps back: for start 40, 105 becomes 45. This must happen before entry.start is
        // replaced.
        for (std::uint32_t& id : entry.copyIgnore)
            id += start - entry.start;
        for (std::uint32_t& id : entry.swapIgnore)
            id += start - entry.start;
        entry.start = start;
        set.push_back(std::move(entry));
    }
    return set;
}

/** A copy of the data, so that a write to the other side cannot change it. */
std::vector<std::uint8_t> BytesOf(const IParameterController& controller)
{
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    return bytes.data != nullptr ? std::vector<std::uint8_t>(bytes.data, bytes.data + bytes.size)
                                 : std::vector<std::uint8_t>();
}

// The list has to be in ascending order; with an unsorted one the bisection could miss an id that
// is present.
bool Contains(const std::vector<std::uint32_t>& sorted, std::uint32_t id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}
} // namespace

// Reads the declaration in two passes: first the entries with their ignore lists, then the groups,
// which copy the completed entries. A group may therefore stand before the blocks in the XML.
std::unique_ptr<ParamBlockModifier> ParamBlockModifier::Create(XmlNode& node, const std::string& title,
                                                               DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    ParamBlockPattern::Options options =
        ParamBlockPattern::ReadOptions(node, style, title, "param_block_modifier", true, context);
    const bool hasBlockSize = XMLUtils::FindAttribute("block-size", &node, style) != nullptr;
    // Set before declare is first called, because the lambda refers to options and reads it anew
    // for each pattern.
    options.checkFirst = !hasBlockSize;

    std::vector<Entry> entries;
    std::vector<std::string> patterns;
    const auto declare = [&](const std::string& pattern) {
        const ParamBlockPattern block(pattern, options, context);
        Entry entry;
        entry.start = static_cast<std::uint32_t>(block.GetFirst());
        entry.stride = static_cast<std::uint32_t>(block.GetStride());
        entries.push_back(std::move(entry));
        patterns.push_back(pattern);
    };
    // Patterns from attributes come before those from block children. This order fixes the entry
    // numbers that first-param-block-1, -2 and so on refer to.
    for (const std::string& pattern : ParamBlockPattern::AttributePatterns(node))
        declare(pattern);
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const std::string_view tag = XMLUtils::NameOf(*child);
        if (tag == "block")
            declare(XMLUtils::GetRequiredAttribute("block-start-param", child, nullptr, title));
        else if (tag == "copy_ignore" || tag == "swap_ignore")
            ReadIgnoreList(*child, patterns, entries, options.startValue, title, context);
    }
    if (entries.empty())
        CORVANE_THROW(title + ": param_block_modifier needs at least one block-start-param attribute.");

    const int maxBlock = XMLUtils::GetRequiredAttributeAs<int>("max-block", &node, style, constants, title, INT_MAX);
    // -1 stands for no block size, in which case a run covers the full stride. A block-size of 0
    // is kept as it is and gives runs without parameters.
    const int blockSize =
        hasBlockSize ? XMLUtils::GetAttribute<int>("block-size", &node, style, -1, constants, INT_MAX) : -1;

    std::vector<BlockSet> sets;
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            if (XMLUtils::NameOf(*child) == "group")
                sets.push_back(ReadGroup(*child, style, entries, title, context));
        },
        0);
    // With several groups, SetOf uses the block number as an index into the sets, so a larger
    // max-block would let InRange pass an index beyond the end.
    if (sets.size() > 1 && maxBlock > static_cast<int>(sets.size()))
        CORVANE_THROW(title + ": param_block_modifier max-block is greater than the number of groups");
    // Without groups the entries form the one set. A single group takes their place in the same
    // way: its blocks are reached by stride and not as separate sets.
    if (sets.empty())
        sets.push_back(entries);

    // A run longer than the stride would reach into the next block: with a stride of 16, a
    // block-size of 20 would touch 4 parameters of the neighbour. Group entries copy their stride,
    // so checking the entries covers them too.
    if (blockSize >= 0)
        for (const Entry& entry : entries)
            if (entry.stride < static_cast<std::uint32_t>(blockSize))
                CORVANE_THROW(title + ": param_block_modifier block-size is greater than the size of the block");

    // Worked out before the sets are moved into the constructor call, which leaves the local
    // vector without its contents.
    const std::vector<int> ids = BoundIds(sets, maxBlock, blockSize);
    return std::make_unique<ParamBlockModifier>(title, context.controllerGenerator, ids, std::move(sets), maxBlock,
                                                blockSize);
}

// Lists the ids that the slots can reach, so that their controllers can be bound at construction.
// Its arithmetic has to match ResetBlock, PasteBlock and SwapBlock, or they would ask for an id
// that was not bound.
std::vector<int> ParamBlockModifier::BoundIds(const std::vector<BlockSet>& sets, int maxBlock, int blockSize)
{
    std::vector<int> ids;
    const auto length = [blockSize](const Entry& entry) {
        return blockSize >= 0 ? static_cast<std::uint32_t>(blockSize) : entry.stride;
    };
    if (sets.size() > 1)
    {
        // With several groups a set is one block, so each entry adds a single run and the stride
        // is not used to step on.
        for (const BlockSet& set : sets)
            for (const Entry& entry : set)
                for (std::uint32_t k = 0; k < length(entry); ++k)
                    ids.push_back(static_cast<int>(entry.start + k));
        return ids;
    }
    // With start 100, stride 10, three blocks and a block size of 4, the ids are 100 to 103, 110
    // to 113 and 120 to 123; the ones between are not bound.
    for (const Entry& entry : sets.front())
        for (int j = 0; j < maxBlock; ++j)
            for (std::uint32_t k = 0; k < length(entry); ++k)
                ids.push_back(static_cast<int>(entry.start + static_cast<std::uint32_t>(j) * entry.stride + k));
    return ids;
}

// mGroupMode is taken from mSets because the parameter has been moved from by then. A maxBlock of
// 0 or less gives a highest index of -1, so InRange refuses any block.
ParamBlockModifier::ParamBlockModifier(const std::string& title,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& paramIds, std::vector<BlockSet> sets, int maxBlock,
                                       int blockSize)
    : ISmartComponentListener(title),
      IViewControlled(generator, paramIds, nullptr),
      mSets(std::move(sets)),
      mGroupMode(mSets.size() > 1),
      mMaxIndex(maxBlock > 0 ? maxBlock - 1 : -1),
      mBlockSize(blockSize)
{
    RegisterSlot<void(int)>("ResetBlock", [this](int block) { ResetBlock(block); });
    RegisterSlot<void(int, int)>("CutPasteBlock", [this](int source, int destination) {
        PasteBlock(source, destination, true);
    });
    RegisterSlot<void(int, int)>("CopyPasteBlock", [this](int source, int destination) {
        PasteBlock(source, destination, false);
    });
    RegisterSlot<void(int, int)>("SwapBlock", [this](int left, int right) { SwapBlock(left, right); });
}

// Creates a signal when its name is first asked for. One that nobody asked for stays null, which
// is why PasteBlock and SwapBlock test the pointers before emitting. A repeated request registers
// the existing signal, so its connections are kept. For any other name it returns false.
bool ParamBlockModifier::TryRegisterSignal(const std::string& name)
{
    std::unique_ptr<boost::signals2::signal<void()>>* field = name == "BeforePaste" ? &mBeforePaste
                                                              : name == "AfterPaste" ? &mAfterPaste
                                                              : name == "BeforeSwap" ? &mBeforeSwap
                                                              : name == "AfterSwap"  ? &mAfterSwap
                                                                                     : nullptr;
    if (field == nullptr)
        return false;
    if (*field == nullptr)
        *field = std::make_unique<boost::signals2::signal<void()>>();
    RegisterSignal(name, field->get());
    return true;
}

// Accepts 0 to mMaxIndex and logs anything else. The slots pass block numbers on unchecked, so the
// operations call this before SetOf.
bool ParamBlockModifier::InRange(int block, const char* operation) const
{
    if (block >= 0 && block <= mMaxIndex)
        return true;
    // Compared through string_view because == on two const char pointers would compare addresses
    // and not the text.
    if (std::string_view(operation) == "reset")
        CLOG("gui", CLog::kError, "Trying to reset slot: ", block, " whereas mMaxIndex=", mMaxIndex);
    else
        CLOG("gui", CLog::kError, "Trying to ", operation, " block: ", block, " whereas mMaxIndex=", mMaxIndex);
    return false;
}

// The block must have passed InRange, as it may be used directly as an index. local receives the
// number of strides to add to an entry's start: the block itself in a single set, or 0 when the
// block is a set of its own.
const ParamBlockModifier::BlockSet& ParamBlockModifier::SetOf(int block, int& local) const
{
    if (mGroupMode)
    {
        local = 0;
        return mSets[static_cast<std::size_t>(block)];
    }
    local = block;
    return mSets.front();
}

int ParamBlockModifier::RunLength(const Entry& entry) const
{
    return mBlockSize >= 0 ? mBlockSize : static_cast<int>(entry.stride);
}

// Data parameters are cleared with a null pointer and size 0, the others are given their default
// value. A controller that is not resetable keeps what it has.
void ParamBlockModifier::Reset(int paramId)
{
    IParameterController& controller = GetParameterController(paramId);
    if (!controller.IsResetable())
        return;
    if (controller.IsData())
        controller.SetData(nullptr, 0, true);
    else
        controller.OnGuiValueChanged(controller.GetDefaultValue(), true);
}

// Goes through all entries of the block and does not consult the ignore lists, which apply to
// copying and swapping. For block 2 of a single set with start 100 and stride 10, the run begins
// at 120.
void ParamBlockModifier::ResetBlock(int block)
{
    if (!InRange(block, "reset"))
        return;
    int local = 0;
    for (const Entry& entry : SetOf(block, local))
    {
        const std::uint32_t base = entry.start + static_cast<std::uint32_t>(local) * entry.stride;
        for (int k = 0; k < RunLength(entry); ++k)
            Reset(static_cast<int>(base + static_cast<std::uint32_t>(k)));
    }
}

// Copies a block, and for a cut also resets the source. A copy is framed by the BeforePaste and
// AfterPaste signals; a cut sends neither. Both are refused, before any signal, when an index is
// out of range or the two are equal.
void ParamBlockModifier::PasteBlock(int source, int destination, bool cut)
{
    const char* operation = cut ? "cut" : "copy";
    if (!InRange(source, operation) || !InRange(destination, operation))
        return;
    // Cutting a block onto itself would reset the values it had just written.
    if (source == destination)
    {
        CLOG("gui", CLog::kError, "inSrcIdx: ", source, "must be different than inDestIdx:", destination);
        return;
    }
    if (!cut && mBeforePaste != nullptr)
        (*mBeforePaste)();
    int sourceLocal = 0;
    int destinationLocal = 0;
    const BlockSet& sourceSet = SetOf(source, sourceLocal);
    const BlockSet& destinationSet = SetOf(destination, destinationLocal);
    // Entries are paired by position. A group may name fewer first parameters than there are
    // entries, so the loop stops at the shorter set.
    for (std::size_t e = 0; e < sourceSet.size() && e < destinationSet.size(); ++e)
    {
        const Entry& from = sourceSet[e];
        const Entry& to = destinationSet[e];
        for (int k = 0; k < RunLength(from); ++k)
        {
            const auto step = static_cast<std::uint32_t>(k);
            const int sourceId =
                static_cast<int>(from.start + static_cast<std::uint32_t>(sourceLocal) * from.stride + step);
            const int destinationId =
                static_cast<int>(to.start + static_cast<std::uint32_t>(destinationLocal) * to.stride + step);
            IParameterController& controller = GetParameterController(sourceId);
            // The test uses the offset from the entry's start and not sourceId, as the lists hold
            // first-block ids. With start 100, stride 10 and 103 ignored, copying from block 2
            // also leaves out 123.
            if (!Contains(from.copyIgnore, from.start + step))
            {
                IParameterController& target = GetParameterController(destinationId);
                if (controller.IsData())
                {
                    const std::vector<std::uint8_t> copy = BytesOf(controller);
                    target.SetData(copy.data(), copy.size(), true);
                }
                else
                    target.OnGuiValueChanged(controller.GetValue(), true);
            }
            // Comes after the copy, which needs the source's old value. It stands outside the
            // ignore test, so a cut also resets parameters that were not copied.
            if (cut)
                Reset(sourceId);
        }
    }
    if (!cut && mAfterPaste != nullptr)
        (*mAfterPaste)();
}

// Exchanges two blocks entry by entry: both sides of an entry are read into buffers first, then
// written crosswise. Writing while reading would overwrite one side before it had been saved.
// Refused requests send no signal.
void ParamBlockModifier::SwapBlock(int left, int right)
{
    if (!InRange(left, "swap") || !InRange(right, "swap"))
        return;
    if (left == right)
    {
        CLOG("gui", CLog::kError, "inLIdx: ", left, "must be different than inRIdx:", right);
        return;
    }
    if (mBeforeSwap != nullptr)
        (*mBeforeSwap)();
    int leftLocal = 0;
    int rightLocal = 0;
    const BlockSet& leftSet = SetOf(left, leftLocal);
    const BlockSet& rightSet = SetOf(right, rightLocal);
    std::vector<std::pair<int, float>> values;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> data;
    for (std::size_t e = 0; e < leftSet.size() && e < rightSet.size(); ++e)
    {
        const Entry& l = leftSet[e];
        const Entry& r = rightSet[e];
        // The buffers are reused, so they must be emptied or the previous entry would be written a
        // second time.
        values.clear();
        data.clear();
        for (int k = 0; k < RunLength(l); ++k)
        {
            const auto step = static_cast<std::uint32_t>(k);
            // An ignored offset is left out for both sides. The left entry's list decides.
            if (Contains(l.swapIgnore, l.start + step))
                continue;
            // Both sides use the left entry's stride, as the blocks of one entry share it.
            const int leftId = static_cast<int>(l.start + static_cast<std::uint32_t>(leftLocal) * l.stride + step);
            const int rightId = static_cast<int>(r.start + static_cast<std::uint32_t>(rightLocal) * l.stride + step);
            const IParameterController& leftController = GetParameterController(leftId);
            const IParameterController& rightController = GetParameterController(rightId);
            // The left controller decides for the pair, so both parameters of an offset are
            // expected to be of the same kind.
            if (leftController.IsData())
            {
                data.emplace_back(rightId, BytesOf(leftController));
                data.emplace_back(leftId, BytesOf(rightController));
            }
            else
            {
                // Each value is stored with the id it is going to. Swapping blocks 0 and 1 with
                // start 100 and stride 10, offset 3 stores the value of 103 for 113 and that of
                // 113 for 103.
                values.emplace_back(rightId, leftController.GetValue());
                values.emplace_back(leftId, rightController.GetValue());
            }
        }
        // Plain values are written before data, and writing starts only when the entry's whole run
        // has been read, so a change that one write causes in another parameter cannot alter what
        // is swapped within this entry.
        for (const auto& [id, value] : values)
            GetParameterController(id).OnGuiValueChanged(value, false);
        for (const auto& [id, bytes] : data)
            GetParameterController(id).SetData(bytes.data(), bytes.size(), false);
    }
    if (mAfterSwap != nullptr)
        (*mAfterSwap)();
}

} // namespace Corvane::JuceCorvaneLib
