/*
 * Reads one "param" element into a ParamDescriptor. ReadParamNode makes a ParamReader for the
 * element; its Read method first files the attributes in an array indexed by Row, then runs a
 * fixed sequence of steps that query that array and write the shared descriptor. The sequence
 * matters, because steps test or overwrite what earlier ones stored: routing decides how strictly
 * items are read, the mapping is needed to convert a mapped default, and storage rules come after
 * host flags. A broken rule throws and leaves the descriptor partly filled.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamNodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/DescriptionLog.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamItemReader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterContainers.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
// Largest "datasize" in bytes, itself allowed; it bounds the buffer allocated for the initial
// value.
constexpr double kMaxDataSize = 1048576.0;
// Size of the zero-filled default value given to an audio sample path parameter.
constexpr std::size_t kAudioSamplePathBytes = 260;

// Each attribute's value indexes both kAttributeNames and the reader's attribute array, so a new
// row must go at the same place in the enum and in the names.
enum Row : std::size_t
{
    kName,
    kDisplayName,
    kShortDisplayName,
    kGroupName,
    kParentGroupName,
    kTextDesc,
    kProcessorInstance,
    kProcessorParamName,
    kUnit,
    kResetable,
    kResetValNorm,
    kDefaultValNorm,
    kDefaultValNormEval,
    kDefaultValMapped,
    kDefaultItem,
    kMidiAssignable,
    kMidiPrefixName,
    kMappable,
    kMappingParam,
    kNbMapping,
    kMappedSlot,
    kMapAssignable,
    kIsMappingParam,
    kIsMappingAmountParam, // the six role rows up to kIsMappingMaxValueParam are consecutive
    kIsMappingAmountEnvParam,
    kIsMappingBaseValueParam,
    kIsMappingTotalValueParam,
    kIsMappingMinValueParam,
    kIsMappingMaxValueParam,
    kMappableParam,
    kMappingIndex,
    kIsMacroNameParam,
    kIgnoreOnLoad,
    kResetOnLoad,
    kNotSetModified,
    kSendAtEndLoading,
    kSingleId,
    kEngineListener,
    kCanLoseMessageFromProcessor,
    kStream,
    kOptimizeSave,
    kOptimizeLoad,
    kOptimizeSaveLoad,
    kHideOnMono,
    kDataSize,
    kVariableSize,
    kDataInitVal,
    kDataInitType,
    kVstNoFlag,
    kBypass,
    kAutomatable,
    kMidiCc,
    kIsMeterValue,
    kIsProgramChange,
    kSavedInState,
    kSavedInPreset,
    kSavedInPrefFile,
    kSavedInPresetIfUserChangeMacro,
    kTransmittedToProcessor,
    kUpdatePresetChangeFromEngine,
    kHistoryIgnoreFromUI,
    kHistoryIgnoreFromProcessor,
    kIsFileIndexer,
    kIndexerMaxPathsCount,
    kIsAudioSampleObject,
    kDefaultSamplePath,
    kIsAudioSamplePath,
    kRpnScaleFactor,
    kRealtimeMidi,
    kMapping,
    kMappingMin,
    kMappingMax,
    kMappingPrecision,
    kMappingPrecisionFineTune,
    kMappingFlipped,
    kMappingTable,
    kParamTransferTarget,
    kPreprocessor,
    kSharedByPreAndProcessor,
    kSendToPreproDuringTransition,
    kTriggerTransition,
    kRowCount
};
// Compares counts only: two names swapped in the table would still compile and be read as each
// other.
static_assert(kRowCount == kParamAttributeCount);

// Listed in Row order. The lookup is case-sensitive, so "historyignorefromUI" must keep its
// capitals. One name too few would still compile and leave an empty last entry.
constexpr std::array<std::string_view, kParamAttributeCount> kAttributeNames = {
    "name",
    "display_name",
    "short_display_name",
    "group_name",
    "parent_group_name",
    "text_desc",
    "processor_instance",
    "processor_paramname",
    "unit",
    "resetable",
    "resetvalnorm",
    "defaultvalnorm",
    "defaultvalnormeval",
    "defaultvalmapped",
    "default_item",
    "midiassignable",
    "midiprefixname",
    "mappable",
    "mapping_param",
    "nb_mapping",
    "mapped_slot",
    "map_assignable",
    "is_mapping_param",
    "is_mapping_amount_param",
    "is_mapping_amount_env_param",
    "is_mapping_basevalue_param",
    "is_mapping_totalvalue_param",
    "is_mapping_minvalue_param",
    "is_mapping_maxvalue_param",
    "mappable_param",
    "mapping_index",
    "is_macro_name_param",
    "ignoreonload",
    "resetonload",
    "notsetmodified",
    "sendatendloading",
    "singleid",
    "enginelistener",
    "can-lose-message-from-processor",
    "stream",
    "optimizesave",
    "optimizeload",
    "optimizesaveload",
    "hide-on-mono",
    "datasize",
    "variablesize",
    "datainitval",
    "datainittype",
    "vstnoflag",
    "bypass",
    "automatable",
    "midicc",
    "ismetervalue",
    "isprogramchange",
    "savedinstate",
    "savedinpreset",
    "savedinpreffile",
    "savedinpresetifuserchangemacro",
    "transmittedtoprocessor",
    "updatepresetchangefromengine",
    "historyignorefromUI",
    "historyignorefromprocessor",
    "is_file_indexer",
    "indexer_max_paths_count",
    "is_audio_sample_object",
    "default_sample_path",
    "is_audio_sample_path",
    "rpnscalefactor",
    "realtimemidi",
    "mapping",
    "mapping-min",
    "mapping-max",
    "mapping-precision",
    "mapping-precision-finetune",
    "mapping-flipped",
    "mapping-table",
    "param-transfer-target",
    "preprocessor",
    "shared_by_pre_and_processor",
    "send_to_prepro_during_transition",
    "trigger_transition",
};

// flag may hold several bits, which are then set or cleared together, as for the combined
// optimisation attribute.
void SetFlag(std::uint32_t& flags, std::uint32_t flag, bool on)
{
    flags = on ? (flags | flag) : (flags & ~flag);
}

/** Reads one "param" element; one object per element. */
class ParamReader
{
public:
    // Keeps references to its arguments, so they must outlive the reader; ReadParamNode uses it
    // within a single expression.
    ParamReader(ParamDescriptor& descriptor, const XmlNode& node, ContentParseContext& context,
                const ParamSectionSettings& section, const ParamNamingContext& naming)
        : d(descriptor), mNode(node), mContext(context), mSection(section), mNaming(naming)
    {
    }

    void Read()
    {
        // Starting from a default descriptor means an absent attribute leaves the default, not a
        // value from an earlier element.
        d = ParamDescriptor();
        // Must come before the other steps, which find their attributes through the array it
        // fills.
        CollectAttributes();
        ReadNames();
        ReadProcessor();
        // Routing precedes the value kind because item reading and the variable-size check both
        // depend on the transmission.
        ReadRouting();
        const bool isData = ReadValueKind();
        if (isData)
            ReadVariableSize();
        if (Has(kSingleId))
            d.mSingleId = WholeInteger(kSingleId, Indexed(kSingleId, -1));
        ReadMidiAssignment();
        if (Has(kMidiPrefixName))
            d.mMidiPrefixName = Text(kMidiPrefixName);
        ReadMappingGroup();
        ReadMappingRoles();
        ReadMacroName();
        // The mapping has to be in place before ReadDefaultValue, which converts
        // "defaultvalmapped" through it.
        ReadParamMappings(mNode, MappingAttributesOf(), d, mContext);
        ReadDefaultValue();
        if (Has(kResetable))
            d.mResetable = Bool(kResetable);
        // Read after the default, which also sets the reset value: defaultvalnorm 0.5 with
        // resetvalnorm 0.2 ends with default 0.5 and reset 0.2.
        if (Has(kResetValNorm))
            d.mResetValueNorm = static_cast<float>(ReadLenientNumber(Text(kResetValNorm)));
        ReadHostFlags();
        if (Has(kUnit))
            d.mUnit = Text(kUnit) == "noUnit" ? std::string() : Text(kUnit);
        ReadStorage();
        ReadAudioSample();
        ReadRealtimeFlags();
    }

private:
    bool Has(Row row) const { return mAttributes[row] != nullptr; }
    // Dereferences the row's pointer, as do Indexed, Expression and Number through it, so Has must
    // be tested first.
    std::string Text(Row row) const { return std::string(ValueOf(*mAttributes[row])); }
    bool Bool(Row row) const { return GetXmlBoolAttribute(mAttributes[row], d.mName); }
    // Passes the context's numeric constants to the reader, which Bool doesn't.
    bool ConstantBool(Row row) const
    {
        return xml_tools::ReadBoolAttribute(mAttributes[row], d.mName, mContext.mNumericConstants);
    }
    std::string Indexed(Row row, int offset = 0) const { return ResolveBlockIndices(Text(row), d.mName, offset); }
    double Expression(Row row) const { return EvaluateExpression(Text(row), mContext); }
    double Number(Row row) const { return ReadLenientNumber(Text(row)); }
    void RequireAttribute(Row row) const
    {
        if (!Has(row))
            CORVANE_THROW("Attribute (" + std::string(kAttributeNames[row]) + ") required not defined");
    }
    /** Sets or clears a behaviour bit when the attribute is present. */
    void FlagFromBool(Row row, std::uint32_t flag)
    {
        if (Has(row))
            SetFlag(d.mFlags, flag, Bool(row));
    }
    void FlagFromConstantBool(Row row, std::uint32_t flag)
    {
        if (Has(row))
            SetFlag(d.mFlags, flag, ConstantBool(row));
    }
    // Prefixes the parameter's name. Being noreturn, it lets callers use a value right after the
    // check that guards it.
    [[noreturn]] void Fail(const std::string& text) const { CORVANE_THROW(d.mName + text); }
    /** The whole text as a 32-bit integer; else the description is refused,
        naming the parameter, the attribute and the text. */
    std::int32_t WholeInteger(Row row, const std::string& text) const
    {
        return static_cast<std::int32_t>(RequireIntegerText(
            text, d.mName + ": attribute " + std::string(kAttributeNames[row]), INT32_MIN, INT32_MAX));
    }

    void CollectAttributes()
    {
        for (const XmlAttribute* attribute = mNode.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            // The name goes with its length because rapidxml strings need not be zero-terminated.
            // An unknown name yields kParamAttributeCount and is dropped without an error.
            const std::size_t row = FindParamAttributeRow({attribute->name(), attribute->name_size()});
            if (row < kParamAttributeCount)
                mAttributes[row] = attribute; // a repeated name: the later one wins
        }
    }

    // Prefixes the names from the surrounding context: prefix "Osc1" and name "Pitch" give
    // "Osc1_Pitch" with the underscore on. Unlike the display name, the short display name takes
    // no prefix.
    void ReadNames()
    {
        RequireAttribute(kName);
        const std::string ownName = Text(kName);
        d.mName = JoinNames(mNaming.mNamePrefix, ownName, mNaming.mUnderscore);

        // Falls back to the element's own name, not d.mName, so the name prefix stays out of the
        // displayed text.
        d.mDisplayName = Has(kDisplayName) ? Indexed(kDisplayName) : ownName;
        // An empty display name leaves the prefix alone, without a trailing space.
        if (!mNaming.mDisplayPrefix.empty())
            d.mDisplayName =
                d.mDisplayName.empty() ? mNaming.mDisplayPrefix : mNaming.mDisplayPrefix + " " + d.mDisplayName;
        if (Has(kShortDisplayName))
            d.mShortDisplayName = Indexed(kShortDisplayName);

        if (Has(kParentGroupName))
            d.mParentGroupName = Text(kParentGroupName);
        if (Has(kGroupName))
            d.mGroupName = Text(kGroupName);
        // An empty attribute counts as absent here and takes the group from the naming context.
        if (d.mParentGroupName.empty())
            d.mParentGroupName = mNaming.mParentGroup;
        if (d.mGroupName.empty())
            d.mGroupName = mNaming.mGroup;
        if (Has(kTextDesc))
            d.mTextDesc = Text(kTextDesc);
    }

    void ReadProcessor()
    {
        const std::string instance = Has(kProcessorInstance) ? Text(kProcessorInstance) : mSection.mMainProcessorName;
        // An empty name is refused here only when it comes from the section; one written in the
        // attribute goes on to the lookup.
        if (!Has(kProcessorInstance) && instance.empty())
            CORVANE_THROW("Attribute (processor_instance) required not defined");
        const ProcessorDescriptor& processor =
            CSingleton<ProcessorDescriptors>::GetInstance().FindProcessorDescriptor(instance);
        // The lookup returns a descriptor in either case; an empty instance name marks a processor
        // that isn't defined.
        if (processor.mProcessorInstanceName.empty())
            CORVANE_THROW("Processor name not defined " + instance);
        d.mProcessorId = processor.mProcessorId;
    }

    // Settles where the value is sent. The later attributes direct a transmitted parameter to the
    // preprocessor or to both sides; an untransmitted one gets no processor name and refuses them.
    void ReadRouting()
    {
        if (Has(kTransmittedToProcessor) && !Bool(kTransmittedToProcessor))
            d.mTransmission = Transmission::kNotTransmitted;
        else
        {
            if (Has(kProcessorParamName))
            {
                // The engine prefix wins, then mNoPrefix drops the prefix, and the name prefix is
                // the last resort. This choice applies to an explicit processor_paramname;
                // otherwise the full parameter name is used.
                const std::string& prefix = !mNaming.mEngineNamePrefix.empty() ? mNaming.mEngineNamePrefix
                                            : mNaming.mNoPrefix                ? kEmpty
                                                                               : mNaming.mNamePrefix;
                d.mProcessorParamName = JoinNames(prefix, Text(kProcessorParamName), mNaming.mUnderscore);
            }
            else
                d.mProcessorParamName = d.mName;
            if (Has(kUpdatePresetChangeFromEngine))
                d.mUpdatePresetChangeFromEngine = Bool(kUpdatePresetChangeFromEngine);
        }
        // Taken once, before the attributes below change the transmission; they only switch
        // between transmitted kinds, so it stays valid.
        const bool notTransmitted = d.mTransmission == Transmission::kNotTransmitted;
        if (Has(kPreprocessor))
        {
            // The mere presence of the attribute is refused, even with a false value.
            if (notTransmitted)
                Fail(": `preprocessor` param MUST have transmittedtoprocessor=\"1\"");
            if (Bool(kPreprocessor))
                d.mTransmission = Transmission::kToPreProcessor;
        }
        if (Has(kSharedByPreAndProcessor))
        {
            if (notTransmitted)
                Fail(": `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"");
            if (Bool(kSharedByPreAndProcessor))
            {
                // With both attributes true the first has already chosen the preprocessor alone,
                // which contradicts sharing.
                if (d.mTransmission == Transmission::kToPreProcessor)
                    Fail(": `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive");
                d.mTransmission = Transmission::kToPreAndProcessor;
            }
        }
        if (Has(kSendToPreproDuringTransition))
        {
            // Relies on the two blocks above having settled the transmission; a parameter that
            // goes to the main processor alone is refused.
            if (d.mTransmission != Transmission::kToPreProcessor && d.mTransmission != Transmission::kToPreAndProcessor)
                Fail(": `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
                     "`shared_by_pre_and_processor=\"1\"`");
            d.mSendToPreproDuringTransition = true;
        }
        if (Has(kTriggerTransition))
        {
            if (d.mTransmission == Transmission::kNotTransmitted)
                Fail(": `trigger_transition=\"1\"` requires to be sent to processor or preprocessor");
            d.mTriggerTransition = true;
        }
    }

    void RefuseDataInVst() const
    {
        if (mSection.mIsVstSection)
            CORVANE_THROW("Param Data not allowed in vst params " + d.mName);
    }

    /** Step 8; true for a data parameter. */
    bool ReadValueKind()
    {
        // Without datainittype the initial value is read as float. Strings are handled first
        // because they need no datasize: the text's own length is used.
        const std::string kind = Has(kDataInitType) ? Text(kDataInitType) : "float";
        if (kind == "string")
        {
            RefuseDataInVst();
            const std::string text = Has(kDataInitVal) ? Text(kDataInitVal) : std::string();
            // Stores the characters without a terminating zero, so "abc" takes 3 bytes and an
            // absent text none.
            d.mDefaultValue.SetData(text.data(), text.size());
            return true;
        }
        // No datasize means a number parameter; a direct item or item_list child then makes it a
        // list.
        if (!Has(kDataSize))
        {
            if (HasChildElement(mNode, "item") || HasChildElement(mNode, "item_list"))
                ReadParamItems(mNode, mContext, d);
            return false;
        }
        RefuseDataInVst();
        // An expression is allowed and a fraction dropped, so 8.9 gives 8 bytes. The negated test
        // also refuses NaN.
        const double sizeValue = std::trunc(Expression(kDataSize));
        if (!(sizeValue >= 0.0 && sizeValue <= kMaxDataSize))
            Fail(": datasize out of range.");
        const auto size = static_cast<std::size_t>(sizeValue);
        // Stays all zero when no datainitval is given; a size of 0 gives an empty value.
        std::vector<std::uint8_t> bytes(size, 0);
        if (Has(kDataInitVal))
            FillInitialBytes(kind, bytes);
        d.mDefaultValue.SetData(bytes.data(), bytes.size());
        return true;
    }

    // Fills the buffer as its kind says. With datasize 8, "0.5" as float is written twice and "7"
    // as byte eight times, whereas bytes needs eight comma-separated numbers.
    void FillInitialBytes(const std::string& kind, std::vector<std::uint8_t>& bytes) const
    {
        const std::string text = Text(kDataInitVal);
        if (kind == "float")
        {
            // A size such as 6 would let the second copy run past the buffer's end.
            if (bytes.size() % sizeof(float) != 0)
                Fail(": When using datainitval, the datasize should be a multiple of 4");
            const float value = static_cast<float>(ReadLenientNumber(text));
            for (std::size_t i = 0; i < bytes.size(); i += sizeof(float))
                std::memcpy(&bytes[i], &value, sizeof(float));
        }
        else if (kind == "byte")
        {
            const std::int64_t value = ReadLenientInteger(text);
            // Checked before the narrowing cast, which would otherwise wrap 256 to 0.
            if (value < 0 || value > 255)
                Fail(": byte datainitval must be between 0 and 255.");
            std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(value));
        }
        else if (kind == "bytes")
        {
            const std::vector<std::string> tokens = stlutils::Split(text, ",", false);
            // One token per byte; without this test a longer list would write beyond the buffer.
            if (tokens.size() != bytes.size())
                Fail(": you need to provide as many values as there are bytes in the data. Expected `" +
                     std::to_string(bytes.size()) + "` but found `" + std::to_string(tokens.size()) + "`");
            for (std::size_t i = 0; i < tokens.size(); ++i)
            {
                const std::int64_t value = ReadLenientInteger(tokens[i]);
                if (value < 0 || value > 255)
                    Fail(": bytes datainitval must be between 0 and 255.");
                bytes[i] = static_cast<std::uint8_t>(value);
            }
        }
        else
            Fail(": unknown value `" + kind + "` for attribute `datainittype`");
    }

    void ReadVariableSize()
    {
        if (!Has(kVariableSize) || !Bool(kVariableSize))
            return;
        // The flag is set only for an untransmitted parameter, so ReadRouting must have run.
        if (d.mTransmission != Transmission::kNotTransmitted)
            Fail(": variablesize param MUST have transmittedtoprocessor=\"0\"");
        d.mFlags |= ParamFlags::kVariableSize;
    }

    // Where assignment is allowed, the attribute wins, then the section's default; a section
    // default of true leaves the descriptor's bit untouched. Elsewhere the bit is cleared and the
    // attribute refused, even with a false value.
    void ReadMidiAssignment()
    {
        if (mSection.mIsVstSection || mSection.mAllowAssignableInternalParam)
        {
            if (Has(kMidiAssignable))
                SetFlag(d.mFlags, ParamFlags::kMidiAssignable, Bool(kMidiAssignable));
            else if (!mSection.mMidiAssignableByDefault)
                d.mFlags &= ~ParamFlags::kMidiAssignable;
            return;
        }
        if (Has(kMidiAssignable))
            CORVANE_THROW("An internal parameter cannot be midiassignable : " + d.mName);
        d.mFlags &= ~ParamFlags::kMidiAssignable;
    }

    void ReadMappingGroup()
    {
        // Without "mappable" the rest of the group isn't read; with it, even when false,
        // "mapping_param" is required.
        if (!Has(kMappable))
            return;
        SetFlag(d.mMappingRoles, MappingRoles::kMappable, Bool(kMappable));
        RequireAttribute(kMappingParam);
        d.mMappingParam = Indexed(kMappingParam);
        if (Has(kNbMapping))
        {
            const auto count = TruncateToInteger(Expression(kNbMapping));
            if (!count)
                Fail(": nb_mapping out of range.");
            d.mNbMapping = *count;
        }
        if (Has(kMappedSlot))
            d.mMappedSlot = WholeInteger(kMappedSlot, Indexed(kMappedSlot));
        SetFlag(d.mMappingRoles, MappingRoles::kMapAssignable, !Has(kMapAssignable) || Bool(kMapAssignable));
    }

    void ReadMappingRoles()
    {
        if (Has(kIsMappingParam))
        {
            const bool isMappingParam = Bool(kIsMappingParam);
            SetFlag(d.mMappingRoles, MappingRoles::kIsMappingParam, isMappingParam);
            if (isMappingParam)
            {
                // Turned on as a starting point: ReadStorage runs later and its attributes can
                // still clear these bits.
                d.mFlags |= ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;
                const std::int32_t none = -1;
                // A mapping parameter holds data, a 4-byte -1 at first, in place of whatever
                // default was set before.
                d.mDefaultValue.SetData(&none, sizeof(none));
            }
            RequireAttribute(kMappableParam);
            d.mMappableParam = Indexed(kMappableParam);
        }
        for (std::size_t row = kIsMappingAmountParam; row <= kIsMappingMaxValueParam; ++row)
        {
            const Row roleRow = static_cast<Row>(row);
            if (!Has(roleRow))
                continue;
            const bool on = Bool(roleRow);
            // Shifts the first role's bit by the row's distance: is_mapping_basevalue_param is 2
            // rows on, so its bit is 2 places higher. The role bits must therefore follow the
            // order of these rows.
            SetFlag(d.mMappingRoles, MappingRoles::kIsMappingAmountParam << (row - kIsMappingAmountParam), on);
            // Needs the is_mapping_param bit already settled, which is why that attribute is
            // handled before this loop.
            if (on && (d.mMappingRoles & MappingRoles::kIsMappingParam) != 0)
                CORVANE_THROW("Param " + d.mName + " can't have is_mapping_param and " +
                              std::string(kAttributeNames[row]) + " at the same time.");
            RequireAttribute(kMappableParam);
            d.mMappableParam = Indexed(kMappableParam);
            RequireAttribute(kMappingIndex);
            // Block indices are resolved first, then the text is evaluated as an expression,
            // truncated and held to 32 bits.
            const auto index = TruncateToInteger(EvaluateExpression(Indexed(kMappingIndex), mContext));
            if (!index || *index < std::numeric_limits<std::int32_t>::min() ||
                *index > std::numeric_limits<std::int32_t>::max())
                Fail(": mapping_index out of range.");
            d.mMappingIndex = static_cast<std::int32_t>(*index);
        }
    }

    // Has to follow the value kind and the roles: it tests the data default the one creates and
    // the role bits the other sets.
    void ReadMacroName()
    {
        if (!Has(kIsMacroNameParam))
            return;
        const bool on = Bool(kIsMacroNameParam);
        SetFlag(d.mMappingRoles, MappingRoles::kIsMacroNameParam, on);
        if (on && (d.mMappingRoles & (MappingRoles::kIsMappingParam | MappingRoles::kIsMappingAmountParam)) != 0)
            CORVANE_THROW("Param " + d.mName +
                          " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the "
                          "same time.");
        // This requirement applies even when the attribute is false.
        if (!d.mDefaultValue.IsData())
            CORVANE_THROW("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)");
    }

    // Hands over the rows already collected instead of searching the element again, as
    // MappingAttributes::FromNode would.
    MappingAttributes MappingAttributesOf() const
    {
        MappingAttributes attributes;
        attributes.mMapping = mAttributes[kMapping];
        attributes.mMin = mAttributes[kMappingMin];
        attributes.mMax = mAttributes[kMappingMax];
        attributes.mPrecision = mAttributes[kMappingPrecision];
        attributes.mPrecisionFineTune = mAttributes[kMappingPrecisionFineTune];
        attributes.mFlipped = mAttributes[kMappingFlipped];
        attributes.mTable = mAttributes[kMappingTable];
        attributes.mElementName = std::string(NameOf(mNode));
        return attributes;
    }

    // At most one of the three sources may be present. With none, the default left by the value
    // kind, the items or the mapping role stays.
    void ReadDefaultValue()
    {
        const bool norm = Has(kDefaultValNorm);
        const bool eval = Has(kDefaultValNormEval);
        const bool mapped = Has(kDefaultValMapped);
        if (norm && eval)
            CORVANE_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalnormeval.");
        if ((norm || eval) && mapped)
            CORVANE_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
        float value = 0.0f;
        if (norm)
            value = static_cast<float>(Number(kDefaultValNorm));
        else if (eval)
            value = static_cast<float>(Expression(kDefaultValNormEval));
        else if (mapped)
            value = d.mMapping.PlainToNormalized(static_cast<float>(Number(kDefaultValMapped)));
        else
            return;
        // Replaces the earlier default, including one from default_item, and makes it the reset
        // value too.
        d.mDefaultValue = ParamValue(value);
        d.mResetValueNorm = value;
    }

    void ReadHostFlags()
    {
        int count = 0;
        // Counts by presence, so a false value counts too; only automatable has to read as 1. Thus
        // bypass with midicc is refused, while bypass with automatable 0 gets past this check.
        for (const Row row : {kVstNoFlag, kBypass, kMidiCc, kIsMeterValue, kIsProgramChange})
            count += Has(row) ? 1 : 0;
        if (Has(kAutomatable) && ReadLenientInteger(Text(kAutomatable)) == 1)
            ++count;
        if (count > 1)
            CORVANE_THROW("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
        if (!mSection.mIsVstSection)
        {
            if (count > 0)
                CORVANE_THROW("Internal parameter " + d.mName + " can't have vst flags.");
            // An internal parameter ends here without host flags, so an automatable of 0 on it has
            // no effect.
            d.mVstFlags = 0;
            return;
        }
        if (Has(kVstNoFlag))
        {
            if (Text(kVstNoFlag) != "1")
                CORVANE_THROW("Useless parameters vstnoflag");
            d.mVstFlags = 0;
        }
        if (Has(kBypass))
        {
            if (Text(kBypass) != "1")
                CORVANE_THROW("Useless parameters bypass");
            // The assignment replaces the flags held so far, so automation has to be named again.
            d.mVstFlags = VstFlags::kBypass | VstFlags::kCanAutomate;
        }
        if (Has(kAutomatable))
            ReadAutomatable();
        if (Has(kMidiCc))
        {
            if (Text(kMidiCc) == "0")
                CORVANE_THROW("Useless parameters IsMidiCCHelper");
            d.mVstFlags = VstFlags::kMidiCcHelper;
        }
        if (Has(kIsMeterValue))
        {
            if (Text(kIsMeterValue) == "0")
                CORVANE_THROW("Useless parameters metervalue");
            d.mVstFlags = VstFlags::kMeterValue;
            // ReadStorage runs later, so an explicit savedinstate or savedinpreset can turn these
            // back on.
            d.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
            d.mFlags |= ParamFlags::kNotSetModified;
        }
        // A false value is accepted here, unlike for midicc or ismetervalue, and leaves the flags
        // alone.
        if (Has(kIsProgramChange) && Bool(kIsProgramChange))
            d.mVstFlags = VstFlags::kProgramChange;
    }

    void ReadAutomatable()
    {
        const auto value = TruncateToInteger(Expression(kAutomatable));
        // Holds for any result but 0, including an empty one; the flags stay as they are and a
        // notice is logged.
        if (value != 0)
        {
            CLOG(kDescriptionLog, CLog::kNotice, "Useless parameters CanAutomate for param ", d.mName);
            return;
        }
        const int hostType = mContext.mLoader != nullptr ? mContext.mLoader->DetectHostType() : 0;
        // Studio One would hide a read-only parameter; it only loses automation there.
        if (hostType == ContentLoader::kStudioOneHostType)
            d.mVstFlags &= ~VstFlags::kCanAutomate;
        else
            d.mVstFlags = VstFlags::kReadOnly;
    }

    // Later rules override earlier ones: savedinpreffile clears the state and preset bits, yet a
    // savedinstate of 1 sets its bit again. The stream rule comes last and overrides both.
    void ReadStorage()
    {
        if (Has(kSavedInPrefFile))
        {
            if (ConstantBool(kSavedInPrefFile))
            {
                d.mFlags |= ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified;
                d.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
            }
            else
                d.mFlags &= ~ParamFlags::kSavedInPrefFile;
        }
        // A false value also undoes the kNotSetModified bit that savedinpreffile may just have
        // set.
        if (Has(kNotSetModified))
        {
            if (ConstantBool(kNotSetModified))
            {
                d.mFlags |= ParamFlags::kNotSetModified;
                d.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
            }
            else
                d.mFlags &= ~ParamFlags::kNotSetModified;
        }
        FlagFromConstantBool(kSavedInState, ParamFlags::kSavedInState);
        FlagFromConstantBool(kSavedInPreset, ParamFlags::kSavedInPreset);
        FlagFromConstantBool(kSavedInPresetIfUserChangeMacro, ParamFlags::kSavedInPresetIfUserChangeMacro);
        FlagFromConstantBool(kHistoryIgnoreFromUI, ParamFlags::kHistoryIgnoreFromUI);
        FlagFromConstantBool(kHistoryIgnoreFromProcessor, ParamFlags::kHistoryIgnoreFromProcessor);
        FlagFromBool(kIgnoreOnLoad, ParamFlags::kIgnoreOnLoad);
        FlagFromBool(kResetOnLoad, ParamFlags::kResetOnLoad);
        if (Has(kEngineListener))
            d.mEngineListener = Bool(kEngineListener);
        if (Has(kCanLoseMessageFromProcessor))
            d.mCanLoseMessageFromProcessor = Bool(kCanLoseMessageFromProcessor);
        // Must follow the ignoreonload flag, which it tests.
        ReadOptimisation();
        if (Has(kStream))
        {
            d.mHasStream = true;
            d.mStream = WholeInteger(kStream, Text(kStream));
        }
        FlagFromBool(kHideOnMono, ParamFlags::kHideOnMono);
        if (d.mHasStream)
        {
            // A stream parameter's value is an address of this process: never
            // saved, never recorded for undo.
            d.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
            d.mFlags |= ParamFlags::kHistoryIgnoreFromUI | ParamFlags::kHistoryIgnoreFromProcessor;
        }
    }

    // Loading optimisation conflicts with ignoreonload, saving optimisation alone doesn't. The
    // combined attribute stands for both, so it excludes the separate ones.
    void ReadOptimisation()
    {
        const bool ignoredOnLoad = d.HasFlag(ParamFlags::kIgnoreOnLoad);
        if (Has(kOptimizeSaveLoad))
        {
            if (Has(kOptimizeSave))
                Fail(": Can't have optimizesave if optimizesaveload is present.");
            if (Has(kOptimizeLoad))
                Fail(": Can't have optimizeload if optimizesaveload is present.");
            // Refused by presence, even when the attribute is false.
            if (ignoredOnLoad)
                Fail(": Can't have optimizeload and ignoreonload on a parameter.");
            const bool on = Bool(kOptimizeSaveLoad);
            SetFlag(d.mFlags, ParamFlags::kOptimizeSave | ParamFlags::kOptimizeLoad, on);
            return;
        }
        FlagFromBool(kOptimizeSave, ParamFlags::kOptimizeSave);
        if (Has(kOptimizeLoad))
        {
            if (ignoredOnLoad)
                Fail(": Can't have optimizeload and ignoreonload on a parameter.");
            FlagFromBool(kOptimizeLoad, ParamFlags::kOptimizeLoad);
        }
    }

    // Replaces the default with data for the two audio sample kinds; when both attributes are true
    // the object kind wins and the path kind isn't examined.
    void ReadAudioSample()
    {
        using AudioSample = JuceCorvaneLib::ISamplesManager::AudioSample;
        if (Has(kIsAudioSampleObject) && Bool(kIsAudioSampleObject))
        {
            // A default path goes with 0; without one the sample has an empty path and -1.
            const AudioSample sample = Has(kDefaultSamplePath) ? AudioSample(Text(kDefaultSamplePath), 0)
                                                               : AudioSample(std::string_view(), -1);
            d.mFlags |= ParamFlags::kAudioSampleObject | ParamFlags::kVariableSize;
            // Tests the transmission set by ReadRouting: a sample object must stay untransmitted.
            if (d.mTransmission != Transmission::kNotTransmitted)
                Fail(": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
            const std::string bytes = JuceCorvaneLib::ISamplesManager::SerializeAudioSample(sample);
            d.mDefaultValue.SetData(bytes.data(), bytes.size());
            return;
        }
        if (Has(kIsAudioSamplePath) && Bool(kIsAudioSamplePath))
        {
            if (Has(kDefaultSamplePath))
                Fail(": default_sample_path must be on the audio_sample_object, not on the audio_sample_path.");
            d.mFlags |= ParamFlags::kAudioSamplePath;
            const std::vector<std::uint8_t> zeros(kAudioSamplePathBytes, 0);
            d.mDefaultValue.SetData(zeros.data(), zeros.size());
        }
    }

    void ReadRealtimeFlags()
    {
        if (Has(kRpnScaleFactor))
        {
            const double factor = Number(kRpnScaleFactor);
            // Zero is ignored and the descriptor's own factor stays.
            if (factor != 0.0)
                d.mRpnScaleFactor = static_cast<float>(factor);
        }
        FlagFromConstantBool(kRealtimeMidi, ParamFlags::kRealtimeMidi);
        FlagFromConstantBool(kParamTransferTarget, ParamFlags::kParamTransferTarget);
    }

    static inline const std::string kEmpty;

    ParamDescriptor& d;
    const XmlNode& mNode;
    ContentParseContext& mContext;
    const ParamSectionSettings& mSection;
    const ParamNamingContext& mNaming;
    // Null marks an absent attribute. The pointers lead into the XML document, which must stay
    // alive while the reader works.
    std::array<const XmlAttribute*, kParamAttributeCount> mAttributes{};
};
} // namespace

std::size_t FindParamAttributeRow(std::string_view name)
{
    // Built once, on first use, by the thread-safe initialisation of statics.
    static const std::unordered_map<std::string_view, std::size_t, Fnv1aHash> rows = [] {
        // The keys are views of string literals, so they stay valid for the program's life and a
        // lookup needs no string copy.
        std::unordered_map<std::string_view, std::size_t, Fnv1aHash> table(kParamAttributeCount);
        for (std::size_t row = 0; row < kParamAttributeCount; ++row)
            table.emplace(kAttributeNames[row], row);
        return table;
    }();
    const auto found = rows.find(name);
    // kParamAttributeCount is one past the last row and stands for "not found".
    return found == rows.end() ? kParamAttributeCount : found->second;
}

// Puts the underscore only between two non-empty parts: "Osc" and "Pitch" give "Osc_Pitch", or
// "OscPitch" without it; an empty part returns the other unchanged.
std::string JoinNames(const std::string& prefix, const std::string& name, bool underscore)
{
    if (name.empty())
        return prefix;
    if (prefix.empty())
        return name;
    return underscore ? prefix + "_" + name : prefix + name;
}

// A new reader per call starts with an empty attribute array, so attributes can't carry over
// between elements.
ParamDescriptor& ReadParamNode(ParamDescriptor& descriptor, const XmlNode& node, ContentParseContext& context,
                               const ParamSectionSettings& section, const ParamNamingContext& naming)
{
    ParamReader(descriptor, node, context, section, naming).Read();
    return descriptor;
}

} // namespace Corvane::WrapperLib
