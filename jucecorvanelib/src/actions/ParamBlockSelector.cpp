/*
 * Moves the parameters of other components and actions from one repeated block to another when a
 * selector parameter changes. While building, Create reads the block ranges first and the targets
 * second, because AddTarget sorts each target parameter into one of those ranges. At run time
 * UpdateViewFromModel turns the selector's value into a block index, HasParameters vets it, and
 * SelectBlock shifts the target ids. The shift is relative to mCurrentBlock, so that field and the
 * ids held by the targets must change together.
 */
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/IParamBlockEditor.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

// Any failure throws before the selector is returned, so the caller gets either a complete
// selector or none.
std::unique_ptr<ParamBlockSelector> ParamBlockSelector::Create(XmlNode& node, const std::string& title,
                                                               DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const ParamBlockPattern::Options options =
        ParamBlockPattern::ReadOptions(node, style, title, "param_block_selector", false, context);

    // Patterns from the node's own attributes come first, then those of its block children.
    // Targets store positions in this list, so its order must not change once targets are read.
    std::vector<Block> blocks;
    const auto declare = [&](const std::string& pattern) {
        const ParamBlockPattern block(pattern, options, context);
        blocks.push_back({block.GetFirst(), block.GetStride()});
    };
    for (const std::string& pattern : ParamBlockPattern::AttributePatterns(node))
        declare(pattern);
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
        if (XMLUtils::NameOf(*child) == "block")
            declare(XMLUtils::GetRequiredAttribute("block-start-param", child, nullptr, title));
    if (blocks.empty())
        CORVANE_THROW(title + ": param_block_selector needs at least one block-start-param attribute.");

    const bool firstItemNone =
        XMLUtils::GetBoolAttributeOr("param-first-item-none", &node, nullptr, false, constants);
    const bool ignoreOutside =
        XMLUtils::GetAttribute<int>("ignore-params-outside-block-range", &node, nullptr, 0, constants, 1) == 1;
    auto selector = std::make_unique<ParamBlockSelector>(title, context.controllerGenerator, parameters.paramIndex,
                                                         std::move(blocks), firstItemNone, ignoreOutside);
    // The attribute is a count while the selector takes the highest index: 4 gives 3. With 0 or
    // less no limit is set here.
    const int maxBlock = XMLUtils::GetAttribute<int>("max-block", &node, style, 0, constants, INT_MAX);
    if (maxBlock > 0)
        selector->SetMaxBlockIndex(maxBlock - 1);
    // Runs last because AddTarget compares parameter ids with the blocks handed to the
    // constructor.
    DeclarativeUI::ForEachChildNode(
        node, context, [&](XmlNode* child) { selector->ReadTargetNode(*child, context); }, 0);
    return selector;
}

ParamBlockSelector::ParamBlockSelector(const std::string& title,
                                       DeclarativeUI::IParameterControllerGenerator* generator, int selectorParamId,
                                       std::vector<Block> blocks, bool firstItemNone, bool ignoreOutside)
    : ISmartComponentListener(title),
      IViewControlled(generator, std::vector<int>{selectorParamId}, nullptr),
      mBlocks(std::move(blocks)),
      mFirstItemNone(firstItemNone),
      mIgnoreOutside(ignoreOutside),
      mSelectorParamId(selectorParamId)
{
    RegisterSignal("BlockUpdated", &mBlockUpdated);
    RegisterSignal("BlockUpdating", &mBlockUpdating);
    // The product is formed in 64 bits, since the check itself could overflow an int: 65536 values
    // of a 40000-id block make 2621440000, above INT_MAX. Without a controller the count is 0 and
    // the check passes.
    const std::int64_t values = HasController() ? GetParameterControllerAt(0).GetNbItems() : 0;
    for (const Block& block : mBlocks)
        if (values * block.size > INT_MAX)
            CORVANE_THROW(title + ": Block size is way too big, there must be a problem in the parameters you gave.");
}

// Resolves one child node to a live component or action by title, so the target must already be
// registered in the context. Nodes with other tags are ignored.
void ParamBlockSelector::ReadTargetNode(XmlNode& child, DeclarativeUI::SShared& context)
{
    const std::string& title = GetListenerName();
    const std::string_view tag = XMLUtils::NameOf(child);
    if (tag == "smartcomponent")
    {
        const std::string name = context.GetRequiredAttribute("title", &child, nullptr, title);
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW(title + ": smartcomponent " + name + " not found.");
        SmartComponent& component = *found->second;
        // May be null: a plain container is accepted when its children are included, and is then
        // walked without becoming a target itself.
        auto* view = dynamic_cast<IViewControlled*>(&component);
        const bool includeChildren = XMLUtils::GetAttribute<int>("include-children", &child, nullptr, 0,
                                                                 context.GetDoubleConstants(), 1) == 1;
        std::set<std::string> excluded;
        for (const XmlAttribute* attribute : XMLUtils::AttributeRange(child, "exclude"))
        {
            // Constants are expanded before the split, so one constant may hold a whole
            // comma-separated list; each piece is then expanded again.
            for (const std::string& name :
                 stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*attribute)), ",", true))
                excluded.insert(context.ExpandConstants(name));
        }
        // The exclude list is applied to descendants, not to the component named by the node
        // itself.
        if (includeChildren)
        {
            if (view != nullptr)
                AddTarget(name, *view, &component);
            AddTargetTree(component, excluded);
            return;
        }
        if (view == nullptr)
            CORVANE_THROW(title + ": if include-children is false, smartcomponent \"" + name +
                          "\" must be a IViewControlled.");
        AddTarget(name, *view, &component);
        if (!excluded.empty())
            CORVANE_THROW(title + ": exclude is accepted only if include-children is true");
    }
    else if (tag == "action")
    {
        const std::string name = context.GetRequiredAttribute("title", &child, nullptr, title);
        const auto found = context.actions.find(name);
        if (found == context.actions.end() || found->second == nullptr)
            CORVANE_THROW(title + ": action " + name + " not found.");
        auto* view = dynamic_cast<IViewControlled*>(found->second);
        if (view == nullptr)
            CORVANE_THROW(title + ": action \"" + name + "\" is not a IViewControlled.");
        if (XMLUtils::FindAttribute("include-children", &child, nullptr) != nullptr)
            CORVANE_THROW(title + ": include-children is not accepted on actions.");
        // An action has no component to listen to, so no deletion notice removes this target. Its
        // view must stay alive for as long as blocks can be switched.
        AddTarget(name, *view, nullptr);
    }
}

// Walks depth first, adding a parent before its descendants. An excluded name cuts off its whole
// subtree, and so does a child that is not a SmartComponent. A SmartComponent without controlled
// parameters is not added, but its children are still visited.
void ParamBlockSelector::AddTargetTree(SmartComponent& component, const std::set<std::string>& excluded)
{
    for (int i = 0; i < component.getNumChildComponents(); ++i)
    {
        auto* child = dynamic_cast<SmartComponent*>(component.getChildComponent(i));
        if (child == nullptr)
            continue;
        const std::string name = child->getName().toStdString();
        if (excluded.count(name) != 0)
            continue;
        if (auto* view = dynamic_cast<IViewControlled*>(child))
            AddTarget(name, *view, child);
        AddTargetTree(*child, excluded);
    }
}

// Records for each parameter of the view which block range it belongs to, with -1 for one that
// must stay put. With a range of first 100 and size 20, id 105 is taken, while id 120 is outside
// and throws unless outside parameters are ignored. The target is stored and the listener added at
// the end, so a throw leaves the list unchanged.
void ParamBlockSelector::AddTarget(const std::string& name, IViewControlled& view, SmartComponent* component)
{
    const std::string& title = GetListenerName();
    Target target;
    target.view = &view;
    target.component = component;
    target.blocks.assign(view.GetParamCount(), -1);
    for (std::size_t i = 0; i < view.GetParamCount(); ++i)
    {
        const int id = view.GetParam(i).paramId;
        if (id == -1)
            continue;
        // The search goes on after a match in order to detect overlap. Overlapping ranges are
        // therefore reported when a target parameter lies in both, not when the blocks are
        // declared.
        for (std::size_t b = 0; b < mBlocks.size(); ++b)
            if (id >= mBlocks[b].first && id < mBlocks[b].first + mBlocks[b].size)
            {
                if (target.blocks[i] != -1)
                    CORVANE_THROW(title + ": blocks managed by the same param_block_selector can't overlap !");
                target.blocks[i] = static_cast<int>(b);
            }
        if (target.blocks[i] == -1 && !mIgnoreOutside)
            CORVANE_THROW("ParamBlockSelector '" + title + "': Bad parameter in target \"" + name +
                          "\":\n  Got param " + NameOf(id) + " (id " + std::to_string(id) +
                          ").\n  But expected a param " + DescribeBlocks() + "  You might want to add \"" + name +
                          "\" to the exclude list, or check the block-start-param attributes.\n");
    }
    // The deletion notice is what lets onSmartComponentDeleted drop the raw pointers stored here.
    if (component != nullptr)
        component->AddListener(this);
    mTargets.push_back(std::move(target));
}

std::string ParamBlockSelector::NameOf(int paramId) const
{
    DeclarativeUI::IParameterControllerGenerator* generator = GetGenerator();
    if (generator == nullptr)
        return {};
    const auto controller = generator->CreateParameterController(paramId, nullptr, nullptr);
    return controller != nullptr ? controller->GetName() : std::string();
}

// The second id printed is exclusive: first 100 and size 20 print 100 and 120, where 120 already
// starts the second block.
std::string ParamBlockSelector::DescribeBlocks() const
{
    std::string text;
    for (std::size_t b = 0; b < mBlocks.size(); ++b)
    {
        const int first = mBlocks[b].first;
        const int end = first + mBlocks[b].size;
        text += (b == 0 ? "" : "  or ") + std::string("between ") + NameOf(first) + " (id " + std::to_string(first) +
                ") and " + NameOf(end) + " (id " + std::to_string(end) + ").\n";
    }
    return text;
}

// Tests just the last parameter of the block in each pattern. For first 100, size 20 and block 2
// that is 100 + 3 * 20 - 1 = 159. The sum is made in 64 bits so that an id beyond the int range is
// turned down before the cast.
bool ParamBlockSelector::HasParameters(int block) const
{
    DeclarativeUI::IParameterControllerGenerator* generator = GetGenerator();
    for (const Block& pattern : mBlocks)
    {
        const std::int64_t last = static_cast<std::int64_t>(pattern.first) +
                                  static_cast<std::int64_t>(block + 1) * pattern.size - 1;
        if (last > INT_MAX)
            return false;
        const auto controller = generator->CreateParameterController(static_cast<int>(last), nullptr, nullptr);
        if (controller == nullptr || !controller->IsDefined())
            return false;
    }
    return true;
}

void ParamBlockSelector::UpdateViewFromModel(int paramId)
{
    if (paramId != mSelectorParamId || !HasController())
        return;
    int block = GetParameterControllerAt(0).GetDiscreteIndex();
    // Item 0 means "none" and leaves the targets on the block they already show; the other items
    // move down by one, so item 3 selects block 2.
    if (mFirstItemNone)
    {
        if (block == 0)
            return;
        --block;
    }
    // Choosing the current block again sends no signals. A maximum of -1 means no limit.
    if (block == mCurrentBlock || (mMaxBlockIndex != -1 && block > mMaxBlockIndex))
        return;
    // Checked before anything moves: a refused block leaves the ids and mCurrentBlock untouched,
    // so the next selection still starts from the right place.
    if (!HasParameters(block))
    {
        CLOG("gui", CLog::kError, "ParamBlockSelector '", GetListenerName(), "': block ", block,
             " has no parameters");
        return;
    }
    SelectBlock(block);
}

// Shifts ids by the distance from the current block instead of recomputing them. Going from block
// 1 to 3 with size 20 turns id 125 into 165; going from 3 to 0 gives -3 steps and turns 165 into
// 105. BlockUpdating is sent with 1 before the change and 0 after it, so listeners can tell when
// ids are in transit.
void ParamBlockSelector::SelectBlock(int block)
{
    mBlockUpdating(1);
    const int steps = block - mCurrentBlock;
    for (const Target& target : mTargets)
    {
        // Stops at the shorter of the two lengths, because the view may hold a different number of
        // parameters than when AddTarget recorded them.
        for (std::size_t i = 0; i < target.blocks.size() && i < target.view->GetParamCount(); ++i)
        {
            const int id = target.view->GetParam(i).paramId;
            if (id == -1 || target.blocks[i] == -1)
                continue;
            target.view->SetParamIdForIndex(static_cast<int>(i),
                                            id + steps * mBlocks[static_cast<std::size_t>(target.blocks[i])].size);
        }
        // Called once per target, after all its ids are replaced, so the controllers are not
        // rebuilt from a mix of old and new blocks.
        target.view->ReinitControllers();
    }
    // Set before the closing signals, so that their slots run with the new block already current.
    mCurrentBlock = block;
    mBlockUpdating(0);
    mBlockUpdated();
}

// Connects the targets that are block editors to BlockUpdating, so that they receive the 1 and 0
// sent by SelectBlock. The component is asked from the view, as the stored pointer is null for
// actions. A failed connection throws.
void ParamBlockSelector::onAllGUILoaded()
{
    for (const Target& target : mTargets)
    {
        SmartComponent* component = target.view->GetComponent();
        if (component == nullptr || dynamic_cast<DeclarativeUI::IParamBlockEditor*>(component) == nullptr)
            continue;
        DeclarativeUI::SignalConnector connector(this, component);
        if (!connector.Connect("BlockUpdating", DeclarativeUI::IParamBlockEditor::kUpdatingSlot))
            CORVANE_THROW("Cannot connect signal BlockUpdating from ParamBlockSelector to slot UpdatingParamBlock "
                          "from BasicMultiPointEnvelopEditor");
    }
}

// Drops each target recorded for the dying component, so SelectBlock never reaches its view again.
// Targets made from actions hold a null component and stay in the list.
void ParamBlockSelector::onSmartComponentDeleted(SmartComponent* component)
{
    mTargets.erase(std::remove_if(mTargets.begin(), mTargets.end(),
                                  [component](const Target& target) { return target.component == component; }),
                   mTargets.end());
}

} // namespace Corvane::JuceCorvaneLib
