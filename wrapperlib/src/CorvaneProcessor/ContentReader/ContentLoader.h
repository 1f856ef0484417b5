#pragma once

#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterIdTable.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

class InstrumentParamDesc;

/** Reads the product's content description (processors, constants, item
    lists, value tables and every parameter with its engine binding) into
    the process-wide descriptor set of one instrument and the process-wide
    processor list, and adds the framework's reserved parameters.

    Runs only through MultiThreadLoader::Load, which reads a file at most once
    per process. ReadContent returns 1 on success and 2 on failure: the first
    broken rule throws CException, which ReadContent logs ("description") and
    turns into 2. What was stored before the failure stays. */
class ContentLoader : public MultiThreadLoader
{
public:
    /** The running host's type (the item index of "PluginHostType"). */
    using HostTypeDetector = std::function<int()>;
    static constexpr int kStudioOneHostType = 38;

    /** Registers the descriptors of one section ("vst" or "internal"):
        enforces that automatable host-visible parameters come first and
        numbers the parameters in registration order, or, for host-visible
        ones, by the instrument's id table when it has one (listed names keep
        their ids, others take new ids past the table's end). */
    class ParametersParsingHelper
    {
    public:
        ParametersParsingHelper(InstrumentParamDesc& descriptors, bool isVstSection, bool readProcessors,
                                bool allowAssignableInternalParam, bool midiAssignableByDefault);
        virtual ~ParametersParsingHelper() = default;

        ParametersParsingHelper(const ParametersParsingHelper&) = delete;
        ParametersParsingHelper& operator=(const ParametersParsingHelper&) = delete;

        /** Called with every read descriptor before it is added. */
        virtual void InsertDescriptor(ParamDescriptor& descriptor, const XmlNode& node);

        /** Gives the descriptor its id and registers it; the id. Throws
            CException on an ordering fault, a duplicate name or an id already
            taken (nothing is added then). */
        std::uint32_t AddParameter(ParamDescriptor&& descriptor);
        std::uint32_t AddParameter(const ParamDescriptor& descriptor);

        /** The next host-visible parameter added is the first MIDI-CC helper. */
        void RecordMidiCcHelperStart();
        /** Pins host-visible ids to the table's; before the first parameter. */
        void UseIdTable(const ParameterIdTable* table);
        /** Ids the table lists that no parameter took: each gets a hidden,
            inert parameter under its listed name, so the id is never reused. */
        void FillRetiredIds();

        InstrumentParamDesc* mDescriptors;
        /** Parameters one pass over a container node produces. */
        std::unordered_map<const XmlNode*, std::size_t> mNodeParamCounts;
        bool mIsVstSection;
        bool mReadProcessors;
        bool mAllAutomatableSoFar = true;
        bool mAllowAssignableInternalParam;
        bool mMidiAssignableByDefault;
        std::string mMainProcessorName;

    private:
        std::uint32_t TakeId(const ParamDescriptor& descriptor);

        const ParameterIdTable* mIdTable = nullptr;
        std::uint32_t mNextNewId = 0;
        bool mHelperStartPending = false;
    };

    /** detectHostType may be empty: host type 0 (unknown). */
    ContentLoader(std::int32_t instrumentId, bool readProcessors, std::vector<std::string> controllerNames,
                  HostTypeDetector detectHostType = nullptr);
    ~ContentLoader() override;

    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    int ReadContent(const std::string& hostName) override;
    /** A value mapping of the curve the text names, over 0..1; an unknown
        name throws CException "Potard Mapping not found <description>". */
    virtual ParamValueMapping CreateValueMapping(const std::string& description);
    /** Called once the item lists and value tables are read. */
    virtual void OnTablesRead(ContentParseContext& context);
    /** Called once the document's constants are read. */
    virtual void OnConstantsRead(std::unordered_map<std::string, double>& numericConstants);
    virtual std::unique_ptr<ParametersParsingHelper>
    CreateParametersParsingHelper(InstrumentParamDesc& descriptors, bool isVstSection, bool readProcessors,
                                  bool allowAssignableInternalParam, bool midiAssignableByDefault);

    int DetectHostType() const;

    /** The final check of the parameters the framework relies on; false (with
        its log) when one is missing or incomplete. */
    bool CheckCorvaneMandatoryParameterDescriptors();

    std::int32_t mInstrumentId;
    bool mReadProcessors;
    std::vector<std::string> mControllerNames;
    ContentParseContext mContext;
    XmlNode* mRoot = nullptr;
    std::string mHostName;
    std::string mMainProcessorName;
    bool mOmnirackParams = true;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
    /** The host id table the root's "parameter_ids" attribute names (a file
        beside the content description). */
    std::optional<ParameterIdTable> mIdTable;

private:
    InstrumentParamDesc& Descriptors();
    /** The document's steps from the parse to the reserved parameters; throws
        at the first broken rule. */
    void ReadDocument();
    void ReadRootAttributes();
    void ReadProcessors();
    void ReadProcessorDescriptor(const XmlNode& node, bool isSingleProcessor);

    // The "vst" and "internal" sections and the reserved parameters.
    void ReadParameterSections();
    void AddReservedVstParameters(ParametersParsingHelper& helper, bool withMidiCcHelpers);
    bool AddReservedInternalParameters(ParametersParsingHelper& helper);
    bool CheckParameterRun(const std::string& baseName);

    HostTypeDetector mDetectHostType;
};

} // namespace Corvane::WrapperLib
