/*
 * Turns the presets of the current instrument into a two-level tree and carries a choice in that
 * tree over to the preset browser's model and filters. CreateDataTree must run first: it fixes the
 * instrument type and mode, refills the records that the leaves point into and lays out the
 * groups, on whose order GetInitialNode and SelectNode rely. GetInitialNode finds the node to
 * start from. SelectNode compares the chosen group with mCurrentColumnName, which both methods
 * maintain, to tell whether the group has changed.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBPresetTreeNode.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowSorter.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{

const char* const kAll = "All";
const char* const kFilter = "Filter";

/** Split at ";": adjacent separators give an empty entry, a final one none. */
std::vector<std::string> SplitTypes(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::string::size_type start = 0;
    while (true)
    {
        const auto end = text.find(';', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        // "a;;b;" gives "a", "" and "b": after the last ";" start equals the size and the loop
        // ends.
        start = end + 1;
        if (start == text.size())
            break;
    }
    return parts;
}

const std::map<std::string, std::vector<std::string>>& SubtypesTable(std::int32_t instrumentType)
{
    return BuiltInTypes(UsesEffectVocabularies(static_cast<std::uint32_t>(instrumentType)));
}

std::unique_ptr<MCBTreeNode> Group(const std::string& name)
{
    return std::make_unique<MCBTreeNode>(name, false);
}

/** The metadata text under the key, "" when absent, without a copy. */
const std::string& MetadataText(const PresetDataId& preset, const std::string& key)
{
    // Static, so that the returned reference outlives the call.
    static const std::string kNone;
    const auto found = preset.metadata.find(key);
    return found == preset.metadata.end() ? kNone : found->second;
}

constexpr std::int32_t kPresetPlayer = 60;

/** The types of the listed presets, each once, in the order of the available
    types query ("ORDER BY LOWER(name)"; names equal but for case by their
    bytes). The list holds every visible preset of the instrument and mode,
    so these are the types that query finds for them. */
std::vector<std::string> TypesOf(const std::vector<PresetDataId>& presets)
{
    const std::string typeKey = PresetDataId::kTypeKey;
    // The views point into the presets' metadata, which must not change during the loop. Presets
    // without a type share one empty entry, which sorts first.
    std::unordered_set<std::string_view> seen;
    std::vector<std::pair<std::string, std::string>> types; // lowered, name
    for (const PresetDataId& preset : presets)
    {
        const std::string& type = MetadataText(preset, typeKey);
        if (seen.insert(type).second)
        {
            std::string lowered = type;
            PresetRowSorter::Lower(lowered);
            types.emplace_back(std::move(lowered), type);
        }
    }
    // Pairs compare by the lowered text, then by the name itself: "bass", "Bass" and "Arp" come
    // out as Arp, Bass, bass.
    std::sort(types.begin(), types.end());
    std::vector<std::string> names;
    names.reserve(types.size());
    for (auto& type : types)
        names.push_back(std::move(type.second));
    return names;
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> MCBToolbarBrowser::Create(XmlNode& node, const std::string& name,
                                                                          DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<MCBToolbarBrowser>(node, name, builder);
}

MCBToolbarBrowser::MCBToolbarBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : IMCBBrowser(node, name, builder), mPresetManager(builder.GetPresetManager())
{
    const XmlAttribute* types = node.first_attribute("show-subtypes-for-types");
    // Constants are expanded before the split, so one constant can supply several types.
    if (types != nullptr)
        mSubtypeTypes = SplitTypes(builder.GetContext().ExpandConstants(types->value()));
}

MCBToolbarBrowser::~MCBToolbarBrowser() = default;

PresetBrowserController& MCBToolbarBrowser::Controller() const
{
    // Looked up on each call. A missing manager, a missing controller and one of another class all
    // end in the same exception.
    auto* controller = mPresetManager == nullptr
                           ? nullptr
                           : dynamic_cast<PresetBrowserController*>(mPresetManager->FindPresetBrowserController());
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

bool MCBToolbarBrowser::IsFiltered(PresetBrowserController& controller) const
{
    // The controller's result list has only its plain filtered mode.
    return controller.HasActiveFilters();
}

std::vector<std::string> MCBToolbarBrowser::GroupNames(PresetBrowserController& controller) const
{
    // The preset player's list comes from its instrument list, while the
    // available types are those of its own key: only the database knows them.
    std::vector<std::string> available = mInstrumentType == kPresetPlayer
                                             ? controller.GetAvailableTypes(mPresetMode, "", 2, mInstrumentType)
                                             : TypesOf(mPresets);
    const auto& table = SubtypesTable(mInstrumentType);
    std::vector<std::string> names;
    // A configured type gives way to its subtypes, which go first. With types Bass, Drums, Keys,
    // Drums configured and the subtypes Kick and Snare, the names are Kick, Snare, Bass, Keys.
    for (const std::string& type : mSubtypeTypes)
    {
        const auto at = std::find(available.begin(), available.end(), type);
        if (at == available.end())
            continue;
        if (const auto subtypes = table.find(type); subtypes != table.end())
            names.insert(names.end(), subtypes->second.begin(), subtypes->second.end());
        // Erased so that the type is not listed again below, and a type configured twice adds its
        // subtypes once.
        available.erase(at);
    }
    names.insert(names.end(), available.begin(), available.end());
    return names;
}

void MCBToolbarBrowser::FillFilterGroup(PresetBrowserController& controller, MCBTreeNode& group)
{
    // The nodes go before the records they point into, and the records are complete before new
    // nodes take their addresses.
    group.ClearChildren();
    mFilterPresets.clear();
    for (const PresetListEntry& entry : controller.Model().results)
        mFilterPresets.push_back(entry.id);
    for (const PresetDataId& preset : mFilterPresets)
        group.AddChild(std::make_unique<MCBPresetTreeNode>(preset));
}

void MCBToolbarBrowser::CreateDataTree()
{
    // Fetched first: if it throws, the old tree is still whole.
    PresetBrowserController& controller = Controller();
    // The old leaves must go before GetPresets overwrites the records they point to.
    if (MCBTreeNode* old = GetDataTree())
        old->ClearChildren();
    auto root = std::make_unique<MCBTreeNode>("", false);
    // AddChild gives a child its parent's depth plus one, so the groups get depth 0 and the
    // presets depth 1.
    root->SetDepth(-1);

    PresetDataId current = mPresetManager->GetCurrentPresetId();
    // For these types the current part's own preset counts. Parts are numbered from 1, so part 3
    // reads parts[2]; a number out of range keeps the preset found above.
    if (current.instrumentType == 1 || current.instrumentType == 50 || current.instrumentType == 60)
    {
        const std::vector<PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
        const std::int32_t part = mPresetManager->GetCurrentPart();
        if (part >= 1 && static_cast<std::size_t>(part) <= parts.size())
            current = parts[static_cast<std::size_t>(part - 1)];
    }
    mInstrumentType = static_cast<std::int32_t>(current.instrumentType);
    mPresetMode = mInstrumentType == 26 ? 1 : 2;
    if (mInstrumentType == 0)
    {
        mInstrumentType = 105;
        mPresetMode = 2;
    }
    // Refilled in place: the old nodes that pointed into it are gone.
    // Left where they were read; mOrder gives the list's order.
    controller.GetPresets(mPresetMode, mInstrumentType, mPresets, mOrder);

    MCBTreeNode* all = root->AddChild(Group(kAll));
    all->ReserveChildren(mPresets.size());
    for (const std::size_t index : mOrder)
        all->AddChild(std::make_unique<MCBPresetTreeNode>(mPresets[index]));
    // Added right after "All": GetInitialNode and SelectNode look for this group at index 1.
    if (IsFiltered(controller))
        FillFilterGroup(controller, *root->AddChild(Group(kFilter)));
    else
        mFilterPresets.clear();

    const std::vector<std::string> names = GroupNames(controller);
    std::vector<std::unique_ptr<MCBTreeNode>> groups;
    std::map<std::string, std::size_t> byName;
    // A repeated name, such as a subtype listed under two types, shares the first group made for
    // it.
    for (const std::string& name : names)
        if (byName.emplace(name, groups.size()).second)
            groups.push_back(Group(name));
    // Each preset's group first, so that every group is filled in one go.
    constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);
    const std::string typeKey = PresetDataId::kTypeKey;
    const std::string subtypeKey = PresetDataId::kSubtypeKey;
    std::vector<std::size_t> groupOf(mPresets.size(), kNoGroup);
    std::vector<std::size_t> sizes(groups.size(), 0);
    for (std::size_t i = 0; i < mPresets.size(); ++i)
    {
        // The type is tried first. Where GroupNames put subtypes in a type's place, the type finds
        // nothing and the subtype decides: Drums with Kick lands in Kick.
        auto group = byName.find(MetadataText(mPresets[i], typeKey));
        if (group == byName.end())
            group = byName.find(MetadataText(mPresets[i], subtypeKey));
        if (group != byName.end())
        {
            groupOf[i] = group->second;
            ++sizes[group->second];
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        groups[g]->ReserveChildren(sizes[g]);
    // Walked in list order, so a group's presets keep the order they have under "All".
    for (const std::size_t i : mOrder)
        if (groupOf[i] != kNoGroup)
            groups[groupOf[i]]->AddChild(std::make_unique<MCBPresetTreeNode>(mPresets[i]));
    // Groups without presets are not attached and die with the local vector.
    for (auto& group : groups)
        if (group->HasChildren())
            root->AddChild(std::move(group));
    SetDataTree(std::move(root));
}

MCBTreeNode* MCBToolbarBrowser::FindInGroup(MCBTreeNode* group, const std::string& presetName, bool selectGroup)
{
    if (group == nullptr)
        return nullptr;
    if (MCBTreeNode* found = group->GetChildByName(presetName))
    {
        // Recorded before the listener is told. SelectNode then treats a later choice in this
        // group as no change of group.
        mCurrentColumnName = std::string(group->GetName());
        if (Listener* dispatcher = GetDispatcher())
            dispatcher->OnBrowserClicked(*this);
        return found;
    }
    if (!selectGroup)
        return nullptr;
    // The group becomes the selection; as it is no preset leaf, SelectNode stops after the base
    // call and mCurrentColumnName stays as it was.
    SelectNode(group, false);
    return group;
}

MCBTreeNode* MCBToolbarBrowser::GetInitialNode()
{
    PresetBrowserController& controller = Controller();
    MCBTreeNode* root = GetDataTree();
    if (root == nullptr)
        return nullptr;
    const bool filtered = IsFiltered(controller);
    const std::set<std::string>& types = controller.GetTypesController().GetSelected();
    const PresetDataId current = mPresetManager->GetCurrentPresetId();
    // A lone type filter maps straight to the group of that type, so it is tested before the
    // general filtered case. Without such a group the result is null.
    if (types.size() == 1 && !controller.HasActiveFiltersExceptTypes())
        return FindInGroup(root->GetChildByName(*types.begin()), current.name, true);
    if (!filtered && types.size() == 1)
    {
        MCBTreeNode* group = nullptr;
        for (const auto& child : root->GetChildren())
            if (child && (child->GetName() == current.GetType() || child->GetName() == current.GetSubtype()))
            {
                group = child.get();
                break;
            }
        return FindInGroup(group, current.name, true);
    }
    // With filters on, the preset is sought at index 1, where CreateDataTree puts "Filter"; if it
    // is not there, the group itself is selected.
    if (filtered)
        return root->GetChildCount() > 1 ? FindInGroup(root->GetChild(1), current.name, true) : nullptr;
    // Passing false keeps a miss from selecting "All", so the search goes on to the first leaf.
    if (MCBTreeNode* found = FindInGroup(root->GetChild(0), current.name, false))
        return found;
    MCBTreeNode* leaf = root->IsLeaf() ? root : nullptr;
    for (const auto& child : root->GetChildren())
        if (leaf == nullptr && child)
            leaf = child->FirstLeaf();
    if (leaf != nullptr && leaf->GetParent() != nullptr)
        mCurrentColumnName = std::string(leaf->GetParent()->GetName());
    return leaf;
}

void MCBToolbarBrowser::SelectNode(MCBTreeNode* node, bool preselect)
{
    if (node == nullptr)
        return;
    // Groups and preselected nodes need no more than the base call; the rest applies to a preset
    // leaf that is really chosen.
    IMCBBrowser::SelectNode(node, preselect);
    auto* presetNode = dynamic_cast<MCBPresetTreeNode*>(node);
    if (!node->IsLeaf() || preselect || presetNode == nullptr || presetNode->preset == nullptr ||
        node->GetParent() == nullptr)
        return;
    PresetBrowserController& controller = Controller();
    PresetBrowserModel& model = controller.Model();
    // Copied: a refresh below may refill the list the node points into.
    const PresetDataId preset = *presetNode->preset;
    const std::string path = model.GetPresetFilePath(preset, true);
    const std::string group(node->GetParent()->GetName());
    MCBTreeNode* preselected = GetPreselectedNode();
    // Its first entry is the index of the top-level group: {2, 5} is the sixth preset of the third
    // group. Taken now, before the tree changes below.
    const std::vector<std::uint64_t> preselectedPath =
        preselected != nullptr ? preselected->GetIndexPath() : std::vector<std::uint64_t>();

    bool refreshFilterGroup = false;
    bool keepFilterGroup = false;
    // A change of group can make the active filters contradict the choice. Going to "All", or to a
    // type group while other filters than types are on, therefore clears them; "Filter" keeps
    // them.
    if (group != mCurrentColumnName)
    {
        if (group != kFilter && (group == kAll || controller.HasActiveFiltersExceptTypes()))
        {
            // The model forgets its current row and finds the manager's preset again.
            model.currentIndex = -1;
            controller.SelectCurrentPreset(mPresetManager->GetCurrentPresetId(), mPresetManager->GetCurrentPresetPath());
            controller.ClearAllFilters(true);
            controller.SelectPresetByPath(path);
        }
        refreshFilterGroup = true;
    }
    // Asked again here, because clearing the filters above can change the answer.
    bool filtered = IsFiltered(controller);
    bool alignFilters = false;
    if (group == kAll)
    {
        // True when the preselected group comes after "All" and, if present, "Filter". Unfiltered,
        // index 1 is enough; filtered, it takes index 2.
        keepFilterGroup = !preselectedPath.empty() && preselectedPath.front() > (filtered ? 1u : 0u);
        alignFilters = keepFilterGroup && !filtered;
    }
    else
    {
        keepFilterGroup = true;
        // If the one selected type is already this group, the filters match it and are left alone.
        const std::set<std::string>& types = controller.GetTypesController().GetSelected();
        if (!controller.HasActiveFiltersExceptTypes() && types.size() == 1 && *types.begin() == group)
            filtered = true;
        alignFilters = !filtered;
    }
    if (alignFilters)
    {
        bool subtypeChosen = false;
        if (!mSubtypeTypes.empty())
        {
            const std::vector<std::string> available =
                controller.GetAvailableTypes(mPresetMode, "", 2, mInstrumentType);
            const auto& table = SubtypesTable(mInstrumentType);
            // Mirrors GroupNames: a group may be named after a subtype, and then the subtype
            // filter is the one to set. The first configured type that lists the name wins.
            for (const std::string& type : mSubtypeTypes)
            {
                const auto subtypes = table.find(type);
                if (subtypes == table.end() || std::find(available.begin(), available.end(), type) == available.end())
                    continue;
                if (std::find(subtypes->second.begin(), subtypes->second.end(), group) != subtypes->second.end())
                {
                    controller.GetSubtypesController().SetSelectedItems({group}, false);
                    subtypeChosen = true;
                    break;
                }
            }
        }
        if (!subtypeChosen && group != kAll)
            controller.GetTypesController().SetSelectedItems({group}, false);
        controller.RebuildActiveFilters();
        controller.RefreshPresetList(true, true);
    }
    MCBTreeNode* root = GetDataTree();
    if (refreshFilterGroup && root != nullptr && root->GetChildCount() > 1)
    {
        // Index 1 holds a type group when the tree was built unfiltered, hence the check of the
        // name.
        MCBTreeNode* second = root->GetChild(1);
        // Left alone while a chosen node lies in it: the base keeps those pointers.
        if (second != nullptr && second->GetDisplayName() == kFilter && !second->IsAncestorOf(GetSelectedNode()) &&
            !second->IsAncestorOf(GetPreselectedNode()))
        {
            if (!keepFilterGroup)
            {
                second->ClearChildren();
                // The later groups move up by one, so the columns are updated and redrawn.
                root->RemoveChildAt(1);
                UpdateLists();
                for (MCBBrowserListContainer* column : GetLists())
                    column->RepaintRows();
                repaint();
            }
            else
                FillFilterGroup(controller, *second);
        }
    }
    // Set this late because the comparison above needs the previous group.
    mCurrentColumnName = group;

    if (path.empty())
        model.ClearCurrentPreset();
    else if (preset.instrumentType != 0)
    {
        model.currentPreset = preset;
        model.currentPresetPath = path;
        model.currentIndex = -1;
        model.selectedIndex = -1;
    }
    if (IBrowserToolbarView* toolbar = controller.GetToolbar())
        toolbar->ShowBrowserChoice(path);
    if (GetPreselectedNode() != nullptr)
    {
        // Read again, since removing "Filter" lowers the indexes behind it. With {2, 5}, column 0
        // selects row 2 and column 1 row 5; levels beyond the last column are skipped.
        const std::vector<std::uint64_t> indexes = GetPreselectedNode()->GetIndexPath();
        for (std::size_t i = 0; i < indexes.size() && i < GetLists().size(); ++i)
            GetLists()[i]->SelectRow(static_cast<std::int64_t>(indexes[i]), false);
    }
}

} // namespace Corvane::JuceCorvaneLib
