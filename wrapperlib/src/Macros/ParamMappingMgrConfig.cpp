// ParamMappingMgr: the mapping configuration "mapping.pref.xml" of the
// resources folder (and the per-instrument files of the preset-player
// types), read once into the definitions, default macros and instrument data.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <set>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kConfigCategory = "parameters";
constexpr const char* kFileName = "mapping.pref.xml";

bool IsReadable(const std::string& path)
{
    return !path.empty() && std::ifstream(path).good();
}

// Built from pointer and size because rapidxml names need not end in a null. The view is valid as
// long as the document that owns the node.
std::string_view NameOf(const XmlNode& node)
{
    return {node.name(), node.name_size()};
}

const XmlAttribute* Attribute(const XmlNode& element, std::string_view name)
{
    return element.first_attribute(name.data(), name.size());
}

// The two words map to sentinel values. Other text is read as a slot number with bounds 0 to
// kSlots - 1, so it can be used as a slot index.
std::int32_t ReadDestSlot(const std::string& text)
{
    if (text == "current")
        return MappingDefinition::kCurrentSlot;
    if (text == "any")
        return MappingDefinition::kAnySlot;
    return static_cast<std::int32_t>(
        RequireIntegerText(text, "param attribute dest_slot", 0, static_cast<long long>(ParamMappingMgr::kSlots) - 1));
}

/** The document's root; throws the opening failure. */
const XmlNode& OpenRoot(const std::string& path, XmlDocument& document)
{
    const XmlNode* root = GetXmlRootNode(path, document);
    if (root == nullptr)
        CORVANE_THROW("Error on opening mapping XML file : " + path);
    return *root;
}
} // namespace

// Returns false just when reading threw, and mConfigRead then stays false so that the next call
// tries again. A missing file counts as read: the tables stay as they are and later calls do not
// look for it.
bool ParamMappingMgr::LoadConfig()
{
    if (mConfigRead)
        return true;
    // Without a resources folder there is nothing to read (never a file of the
    // host's working folder).
    const std::string folder = Resources::GetInstance().GetResourcesFolder();
    // The folder is joined to the name without adding a separator, so it has to end with one.
    const std::string path = folder.empty() ? std::string(kFileName) : folder + kFileName;
    if (folder.empty() || !IsReadable(path))
    {
        CLOG_LOCATED(kConfigCategory, CLog::kInfo, " No param mapping file : ", path);
        mConfigRead = true;
        return true;
    }

    // A new reading replaces whatever a failed one left.
    mDefinitions.clear();
    // Both tables get one place per instrument type before reading starts, because the loaders are
    // handed whole tables and the rules below use mInstrumentData[0] directly.
    mDefaultMacros.assign(ParamMappingInstrumentData::kTypeCount, {});
    mInstrumentData.assign(ParamMappingInstrumentData::kTypeCount, {});
    try
    {
        ReadConfigFiles(path);
        // Set after the whole reading, including the layout name check. Setting it earlier would
        // make a failed file look loaded.
        mConfigRead = true;
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kConfigCategory, CLog::kError, "[XML] Error on parse mapping file ", path, " : ", e.what());
    }
    catch (...)
    {
        CLOG(kConfigCategory, CLog::kError, "[XML] Error on parse mapping file ", path);
    }
    return false;
}

// Reports failure by throwing, and LoadConfig turns that into false. For preset-player types the
// default macros of each instrument's own file are read first, then the main file. The name check
// comes last because it needs the rules from all of them.
void ParamMappingMgr::ReadConfigFiles(const std::string& path)
{
    const bool perInstrument = JuceCorvaneLib::IsPresetPlayerType(static_cast<std::uint32_t>(mInstrumentId));
    if (perInstrument)
    {
        const std::string folder = Resources::GetInstance().GetResourcesFolder();
        for (std::uint32_t type = 0; type < ParamMappingInstrumentData::kTypeCount; ++type)
        {
            const std::string instrumentPath =
                folder + JuceCorvaneLib::GetInstrumentFullName(type, true) + "/resources/" + "/" + kFileName;
            // An instrument without a file of its own is no error; it just adds no default macros
            // here.
            if (!IsReadable(instrumentPath))
                continue;
            XmlDocument document;
            const XmlNode& root = OpenRoot(instrumentPath, document);
            ParamMappingInstrumentData::LoadDefaultMacros(FindXmlChild(&root, "defaultmappingmacro"), mDefaultMacros,
                                                          mInstrumentData, static_cast<std::int32_t>(type));
        }
    }

    XmlDocument document;
    const XmlNode& root = OpenRoot(path, document);
    if (!LoadMappedParams(root, {}, 0))
        CORVANE_THROW("Load mapped parameter failed on file : " + path);
    if (!perInstrument)
        AddGeneratedMacroDefinitions();
    CheckLayoutNames();
}

// Walks the elements recursively, joining block names into the prefix: a param "Gain" inside a
// block "Osc" becomes "Osc_Gain". The result is false for a malformed param or rules that fail to
// load, and that stops the outer levels too. Definitions added before the failure remain until
// LoadConfig clears them.
bool ParamMappingMgr::LoadMappedParams(const XmlNode& parent, const std::string& prefix, std::int32_t blockIndex)
{
    for (const XmlNode* child = parent.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between elements are nodes as well in rapidxml, and have no name
        // attribute to ask for.
        if (child->type() != rapidxml::node_element)
            continue;
        const XmlNode& c = *child;
        std::string name = GetRequiredXmlAttribute(&c, "name");
        if (!prefix.empty())
            name = name.empty() ? prefix : prefix + "_" + name;

        if (NameOf(c) == "block")
        {
            // The block index each reading passes on is a 32-bit integer.
            const auto count = static_cast<unsigned long>(
                RequireIntegerText(GetRequiredXmlAttribute(&c, "nbblock"), "block attribute nbblock", 0, INT32_MAX));
            // The block's content is read once per repetition. "Osc" with nbblock 2 gives "Osc1"
            // and "Osc2" with block indices 0 and 1; with nbblock 1 it stays "Osc", index 0; with
            // 0 nothing is read. In nested blocks a param gets the index of the innermost one.
            for (unsigned long k = 0; k < count; ++k)
                if (!LoadMappedParams(c, count < 2 ? name : name + std::to_string(k + 1), static_cast<std::int32_t>(k)))
                    return false;
        }
        else if (NameOf(c) == "param")
        {
            const bool instrument = FindXmlChild(&c, "instrument") != nullptr;
            const bool slot = FindXmlChild(&c, "slot") != nullptr;
            const bool dest = FindXmlChild(&c, "dest") != nullptr;
            // The child element decides which family of rules the param has, so exactly one kind
            // may be present. A param with both an instrument and a slot child sums to 2 and is
            // refused.
            if (int{instrument} + int{slot} + int{dest} != 1)
            {
                CLOG_LOCATED(kConfigCategory, CLog::kError,
                             "mapping file: 'param' node must have either 'instrument' or 'slot' or "
                             "'default_param_name' as children");
                return false;
            }
            MappingDefinition definition;
            definition.mName = name;
            if (const XmlAttribute* defaultMapping = Attribute(c, "default_mapping"))
                definition.mDefaultMapping = GetXmlBoolAttribute(defaultMapping, NameOf(c));
            definition.mDestSlot = ReadDestSlot(GetRequiredXmlAttribute(&c, "dest_slot"));
            // Prefixes are optional, one attribute per slot counting from prefix_slot0. A slot
            // without its attribute keeps the prefix it has by default.
            for (std::size_t s = 0; s < definition.mSlotPrefixes.size(); ++s)
                if (const XmlAttribute* text = Attribute(c, "prefix_slot" + std::to_string(s)))
                    definition.mSlotPrefixes[s].assign(text->value(), text->value_size());

            bool read = true;
            if (instrument)
            {
                definition.mKind = MappingFamily::kRulesPerInstrument;
                // The definition is moved into the list first and its rules are then read straight
                // into the stored object. The reference stays good because nothing is added to
                // mDefinitions during that reading.
                MappingDefinition& added = mDefinitions.emplace_back(std::move(definition));
                read = ParamMappingInstrumentData::LoadInstrumentDefaults(c, added.mPages, mDefaultMacros,
                                                                          mInstrumentData);
            }
            else if (slot)
            {
                definition.mKind = MappingFamily::kRulesPerSlot;
                read = LoadSlotRules(c, mDefinitions.emplace_back(std::move(definition)));
            }
            else
            {
                definition.mKind = MappingFamily::kOwnRules;
                // Replaces the dest_slot read above: rules of this family always go to the current
                // slot, though the attribute must still be present and readable.
                definition.mDestSlot = MappingDefinition::kCurrentSlot;
                definition.mBlockIndex = blockIndex;
                definition.mPages.resize(1);
                MappingDefinition& added = mDefinitions.emplace_back(std::move(definition));
                read = ParamMappingInstrumentData::LoadDefaultParams(c, added.mPages[0], mInstrumentData[0]);
            }
            if (!read)
                return false;
        }
        else if (NameOf(c) == "defaultmappingmacro")
        {
            ParamMappingInstrumentData::LoadDefaultMacros(&c, mDefaultMacros, mInstrumentData, mInstrumentId);
        }
    }
    return true;
}

// Works in two passes, since the pages can be sized only once the highest id is known. Ids 0 and 3
// give four pages, with 1 and 2 left empty, so a page's index is its slot id whatever the order in
// the file. Without slots there are no pages.
bool ParamMappingMgr::LoadSlotRules(const XmlNode& param, MappingDefinition& definition)
{
    std::vector<std::pair<const XmlNode*, unsigned long>> slots;
    unsigned long count = 0;
    for (const XmlNode* slot = FindXmlChild(&param, "slot"); slot != nullptr; slot = NextXmlSibling(slot))
    {
        // A slot's rules are looked up by the slot being loaded.
        const auto id = static_cast<unsigned long>(RequireIntegerText(
            GetRequiredXmlAttribute(slot, "id"), "slot attribute id", 0, static_cast<long long>(kSlots) - 1));
        slots.emplace_back(slot, id);
        count = std::max(count, id + 1);
    }
    definition.mPages.resize(count);
    for (const auto& [slot, id] : slots)
        if (!ParamMappingInstrumentData::LoadDefaultParams(*slot, definition.mPages[id], mInstrumentData[0]))
            return false;
    return true;
}

// Adds one definition with a single empty page for each macro of the first pending slot, so
// mPendingSlots[0] must have its macro parameters before the configuration is read. The names
// count from 1 and the block indices from 0: "Macro3_Mapped" has block index 2.
void ParamMappingMgr::AddGeneratedMacroDefinitions()
{
    const std::size_t macros = mPendingSlots[0].mMacroParams.size();
    for (std::size_t n = 1; n <= macros; ++n)
    {
        MappingDefinition& definition = mDefinitions.emplace_back();
        definition.mName = "Macro" + std::to_string(n) + "_Mapped";
        definition.mKind = MappingFamily::kOwnRules;
        definition.mDestSlot = MappingDefinition::kAnySlot;
        definition.mDefaultMapping = false;
        definition.mBlockIndex = static_cast<std::int32_t>(n - 1);
        definition.mPages.resize(1);
    }
}

// Gathers the layout names of the default macros and the definitions, and throws on the first one
// not among mControllerNames. Those names must be filled in beforehand: with an empty list, a file
// that uses any layout fails to load. The set checks a name used in many rules just once.
void ParamMappingMgr::CheckLayoutNames() const
{
    std::set<std::string> names;
    const auto collect = [&names](const std::vector<MappingDestRule>& rules) {
        for (const MappingDestRule& rule : rules)
            for (const MappingLayout& layout : rule.mLayouts)
                names.insert(layout.mName);
    };
    for (const std::vector<DefaultMacro>& macros : mDefaultMacros)
        for (const DefaultMacro& macro : macros)
            collect(macro.mRules);
    for (const MappingDefinition& definition : mDefinitions)
        for (const auto& page : definition.mPages)
            collect(page);
    for (const std::string& name : names)
        if (std::find(mControllerNames.begin(), mControllerNames.end(), name) == mControllerNames.end())
            CORVANE_THROW("Midi Controller name " + name +
                          " used in mapping.pref.xml not existing in controllers.pref.xml");
}

// The first match wins. Generated macro definitions are appended after those from the file, so a
// file definition of the same name takes precedence. The pointer refers into mDefinitions and must
// not be kept across a new reading, which clears the list.
const MappingDefinition* ParamMappingMgr::FindDefinition(std::string_view name) const
{
    for (const MappingDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return &definition;
    return nullptr;
}

// An unknown type, or a table still empty because no file was read, gives a shared empty list, so
// callers need no check of their own.
const std::vector<DefaultMacro>& ParamMappingMgr::GetDefaultMacros(std::int32_t type) const
{
    static const std::vector<DefaultMacro> kNone;
    return type >= 0 && static_cast<std::size_t>(type) < mDefaultMacros.size()
               ? mDefaultMacros[static_cast<std::size_t>(type)]
               : kNone;
}

// Same rule as for the default macros: a type out of range gets a shared default-constructed
// object instead of an error.
const ParamMappingInstrumentData& ParamMappingMgr::GetInstrumentData(std::int32_t type) const
{
    static const ParamMappingInstrumentData kNone;
    return type >= 0 && static_cast<std::size_t>(type) < mInstrumentData.size()
               ? mInstrumentData[static_cast<std::size_t>(type)]
               : kNone;
}

} // namespace Corvane::WrapperLib
