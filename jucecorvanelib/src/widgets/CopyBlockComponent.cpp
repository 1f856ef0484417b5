/*
 * A button whose press opens a menu of the other blocks and which signals a copy from its own
 * block to the chosen one. The path runs from mouseDown through AddCopyMenuItems to
 * PerformCopyFromMenu, which asks DestinationOf for the real block number and then fires the
 * signals. Block indexes are counted from 1 in the attributes and labels, but from 0 in the signal
 * and in mBlockOrder. That order comes from an optional data parameter with one byte per position;
 * without a parameter, menu positions are block numbers.
 */
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ScopedUndoTransaction.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

CopyBlockComponent::CopyBlockComponent(const std::string& name, bool toggleable,
                                       DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                       int ownIndex, int blockCount, std::string blockName, bool useLetters,
                                       std::vector<std::string> indexNames, IPresetManager* presetManager)
    : Button(name, toggleable),
      IViewControlled(generator, paramId, this),
      mBlockName(std::move(blockName)),
      mOwnIndex(ownIndex),
      mBlockCount(blockCount),
      mUseLetters(useLetters),
      mIndexNames(std::move(indexNames)),
      mPresetManager(presetManager)
{
    // GetBlockLabel picks names by block index, so a list that is given must cover every block.
    if (!mIndexNames.empty() && static_cast<int>(mIndexNames.size()) != mBlockCount)
        CORVANE_THROW("CopyBlockComponent: index names must contain as many indexes as the number of blocks");
    if (IsBound())
    {
        const IParameterController& controller = GetParameterControllerAt(0);
        if (!controller.IsData())
            CORVANE_THROW("CopyBlockComponent: parameter should be a data.");
        // Less data than blocks is accepted; DestinationOf then refuses the positions that the
        // order does not fill.
        if (controller.GetDataSize() > mBlockCount)
            CORVANE_THROW("CopyBlockComponent: parameter data size > number of slot. Should be " +
                          std::to_string(mBlockCount) + " bytes.");
    }
    RegisterSignal("PerformCopyPaste", &mPerformCopyPaste);
    RegisterSignal("CopyItemClickedVoid", &mCopyItemClicked);
    // Only the index changes here. The menu is built anew on each press, so the next one already
    // leaves out the new block.
    RegisterSlot<void(int)>("SetIndex", [this](int index) { mOwnIndex = index; });
}

CopyBlockComponent::~CopyBlockComponent() = default;

std::unique_ptr<CopyBlockComponent> CopyBlockComponent::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const auto& constants = context.GetDoubleConstants();
    const int ownIndex = XMLUtils::GetRequiredAttributeAs<int>("index", &node, style, constants, "", INT_MAX);
    const int blockCount = XMLUtils::GetRequiredAttributeAs<int>("nb-blocks", &node, style, constants, "", INT_MAX);
    const std::string blockName =
        context.ExpandConstants(XMLUtils::GetRequiredAttribute("block-name", &node, style, ""));
    const NodeReader reader = NodeReader::For(node, context);
    const bool useLetters = reader.Bool("use-letters", false);
    // Taken as written: a label may hold what would read as a constant.
    const std::vector<std::string> indexNames =
        stlutils::Split(XMLUtils::GetAttributeOr("index-names", &node, style, ""), ",");
    // These replace whole menu texts, whereas index-names only supply the label after the block
    // name. The list includes an entry for this block too, although that one is not offered.
    const std::vector<std::string> itemNames = context.GetListAttribute("menu-item-names", &node, style, ";");

    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto widget = std::make_unique<CopyBlockComponent>(name, toggle.toggleable, &builder, params.paramIndex, ownIndex,
                                                       blockCount, blockName, useLetters, indexNames,
                                                       builder.GetPresetManager());
    // A wrong count in the XML is an error, while a list that arrives through the slot is not
    // checked for length.
    if (!itemNames.empty() && static_cast<int>(itemNames.size()) != blockCount)
        CORVANE_THROW("The number of item names (" + std::to_string(itemNames.size()) +
                      ") must be the same than the number of block (" + std::to_string(blockCount) + ")");
    widget->mMenuItemNames = itemNames;
    widget->SetToggleAttributes(toggle);
    if (params.paramIndex >= 0)
        DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *widget, false);
    return widget;
}

std::string CopyBlockComponent::GetBlockLabel(int index) const
{
    // Names take precedence over letters. An index beyond the names, which SetIndex can bring
    // about, falls back to its number.
    if (!mIndexNames.empty())
    {
        if (index >= 1 && index <= static_cast<int>(mIndexNames.size()))
            return mIndexNames[static_cast<std::size_t>(index - 1)];
        return std::to_string(index);
    }
    // Index 3 gives "C"; beyond "Z" the label is "0".
    if (mUseLetters)
        return index >= 1 && index <= 26 ? std::string(1, static_cast<char>('A' + index - 1)) : std::string("0");
    return std::to_string(index);
}

void CopyBlockComponent::SetMenuItemNames(const std::string& text)
{
    mMenuItemNames = stlutils::Split(text, ";");
}

void CopyBlockComponent::AddCopyMenuItems(juce::PopupMenu& menu, int firstId, const std::string& prefix) const
{
    // A list of another length (from the slot) is not used: the built texts stay.
    const bool named = static_cast<int>(mMenuItemNames.size()) == mBlockCount;
    for (int i = 1; i <= mBlockCount; ++i)
    {
        // The own block is skipped but its id is not reused, so an id always maps back to a fixed
        // position. With 4 blocks, own index 2 and firstId 1, the ids are 1, 3 and 4. firstId must
        // be at least 1, since 0 is what a dismissed menu returns.
        if (i == mOwnIndex)
            continue;
        const std::string text = named ? mMenuItemNames[static_cast<std::size_t>(i - 1)]
                                       : prefix + mBlockName + " " + GetBlockLabel(i);
        menu.addItem(i + firstId - 1, juce::String::fromUTF8(text.c_str()), true, false);
    }
    menu.setLookAndFeel(&const_cast<CopyBlockComponent*>(this)->getLookAndFeel());
}

// Translates a menu position counted from 0 into a block number, or -1 if there is none. Take 4
// blocks, own index 2 and the order 2, 1, 0, 3: s is 1 and the others are 2, 0, 3. Position 2 lies
// behind the own block, so p becomes 1 and the result is block 0.
int CopyBlockComponent::DestinationOf(int d) const
{
    if (!IsBound())
        return d;
    const int s = mOwnIndex - 1;
    // The menu positions still count this block and the list of others does not, so positions
    // behind it move up by one.
    const int p = (s >= 0 && s < mBlockCount && d > s) ? d - 1 : d;
    const auto size = static_cast<int>(mBlockOrder.size());
    // The order as the other blocks are offered: the entries that are not
    // this block, in order. A position the order does not fill, or a block
    // number out of range, names no block: copying there would overwrite a
    // block the user did not choose.
    std::vector<int> others;
    for (const std::uint8_t entry : mBlockOrder)
        if (entry != s && static_cast<int>(others.size()) < mBlockCount - 1)
            others.push_back(entry);
    if (s < 0 || s >= size || p >= static_cast<int>(others.size()))
        return -1;
    const int destination = others[static_cast<std::size_t>(p)];
    return destination < mBlockCount ? destination : -1;
}

void CopyBlockComponent::PerformCopyFromMenu(int chosenId, int firstId)
{
    const int d = chosenId - firstId;
    // firstId must be the value the menu was built with. An id of 0 means that nothing was chosen.
    if (chosenId == 0 || d < 0 || d >= mBlockCount)
        return;
    const int s = mOwnIndex - 1;
    // The name uses the label of the menu position, so the undo entry agrees with what the user
    // picked even where the order sends the copy to another block number.
    const std::string name = "Copy " + mBlockName + " " + GetBlockLabel(mOwnIndex) + " into " + mBlockName + " " +
                             GetBlockLabel(d + 1);
    const int destination = DestinationOf(d);
    // Checked before the transaction opens, so a refused copy leaves no undo step behind.
    if (destination < 0)
    {
        CLOG("gui", CLog::kWarning, "CopyBlockComponent ", getName().toStdString(),
             ": the block order names no block for ", name, "; nothing copied");
        return;
    }
    // Lives to the end of the function, so whatever both signals change falls within this one
    // transaction. Without a preset manager it receives a null undo system.
    const ScopedUndoTransaction transaction(mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr,
                                            name);
    // The copy goes first, so listeners of the second signal run after it.
    mPerformCopyPaste(s, destination);
    mCopyItemClicked();
}

void CopyBlockComponent::mouseDown(const juce::MouseEvent& e)
{
    Button::mouseDown(e);
    if (!IsAllowed())
        return;
    juce::PopupMenu menu;
    AddCopyMenuItems(menu, 1, "Copy to ");
    // The result may arrive after the interface has been closed, so the callback holds a pointer
    // that turns null when the button is deleted.
    juce::Component::SafePointer<CopyBlockComponent> self(this);
    MenuRunner::Show(menu, *this, [self](int result) {
        if (self != nullptr)
            self->PerformCopyFromMenu(result, 1);
    });
    // The menu does not hold the mouse: the button leaves its pressed and
    // hovered state now.
    mouseUp(e);
    mouseExit(e);
}

void CopyBlockComponent::UpdateAfterChildrenLoading()
{
    if (IsBound())
    {
        // Starts with the identity order, 0, 1, 2 and so on, under which each menu position leads
        // to the block of the same number until the parameter delivers its own order.
        mBlockOrder.clear();
        for (int i = 0; i < mBlockCount; ++i)
            mBlockOrder.push_back(static_cast<std::uint8_t>(i));
    }
    Button::UpdateAfterChildrenLoading();
}

bool CopyBlockComponent::TryRegisterSlot(const std::string& name)
{
    // This slot is registered only when something asks for it by name, unlike SetIndex, which
    // exists from construction.
    if (name == "SetMenuItemNames")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { SetMenuItemNames(text); });
        return true;
    }
    return Button::TryRegisterSlot(name);
}

void CopyBlockComponent::UpdateViewFromModel(int)
{
    // Unbound, there is no controller 0 to ask.
    if (!IsBound())
        return;
    const auto bytes = GetParameterControllerAt(0).GetDataValue();
    // The bytes are copied, so the order does not depend on the controller's buffer afterwards.
    // They are taken unchecked; DestinationOf tests the range when a copy is requested.
    mBlockOrder.assign(bytes.data, bytes.data + bytes.size);
}

} // namespace Corvane::JuceCorvaneLib
