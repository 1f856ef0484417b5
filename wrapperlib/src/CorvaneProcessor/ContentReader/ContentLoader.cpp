/*
 * Runs one read of a content description, from the parse to the final check, and gives parameters
 * their ids. ReadContent wraps ReadDocument and turns its exceptions into a result code.
 * ReadDocument takes root attributes, processors, constants, item lists, value tables and
 * parameter sections in that order, because later steps use what earlier ones left in mContext and
 * in the instrument's descriptor set. ParametersParsingHelper holds the numbering state of one
 * section: UseIdTable comes before its first AddParameter, FillRetiredIds after its last. mRoot
 * points into a document local to ReadDocument, so it is usable only during that call.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/DescriptionLog.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include <exception>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr int kLoaded = 1;
constexpr int kFailed = 2;
// Bounds a version part from above, so that the later cast to std::uint8_t cannot wrap a large
// one: 300 would otherwise be stored as 44.
constexpr int kMaxVersionPart = 127;

void CheckVersionPart(std::int32_t value, const char* part)
{
    if (value > kMaxVersionPart)
        CORVANE_THROW(std::string("Version ") + part + " should be inferior to 127");
}

/** Empties the included documents when the read ends, on every path. */
class IncludedDocumentsRelease
{
public:
    explicit IncludedDocumentsRelease(ContentParseContext& context) : mContext(context) {}
    ~IncludedDocumentsRelease() { mContext.mIncludedDocuments.clear(); }

    IncludedDocumentsRelease(const IncludedDocumentsRelease&) = delete;
    IncludedDocumentsRelease& operator=(const IncludedDocumentsRelease&) = delete;

private:
    ContentParseContext& mContext;
};
} // namespace

ContentLoader::ParametersParsingHelper::ParametersParsingHelper(InstrumentParamDesc& descriptors, bool isVstSection,
                                                                bool readProcessors, bool allowAssignableInternalParam,
                                                                bool midiAssignableByDefault)
    : mDescriptors(&descriptors), mIsVstSection(isVstSection), mReadProcessors(readProcessors),
      mAllowAssignableInternalParam(allowAssignableInternalParam), mMidiAssignableByDefault(midiAssignableByDefault)
{
    mNodeParamCounts.reserve(100);
}

// Empty by default: a subclass overrides it to adjust a descriptor. AddParameter does not call it,
// so the code that reads the node has to.
void ContentLoader::ParametersParsingHelper::InsertDescriptor(ParamDescriptor&, const XmlNode&) {}

std::uint32_t ContentLoader::ParametersParsingHelper::TakeId(const ParamDescriptor& descriptor)
{
    // Internal parameters are numbered by their position in their own list, with kInternalParamBit
    // set to keep them apart from host-visible ids: after four of them, the next gets 4 |
    // kInternalParamBit. The ordering rule below does not apply to them.
    if (!mIsVstSection)
        return static_cast<std::uint32_t>(mDescriptors->mInternalParamDescriptors.size()) | kInternalParamBit;
    // Hosts list parameters in order: the automatable ones must come first.
    const bool automatable = (descriptor.mVstFlags & VstFlags::kCanAutomate) != 0;
    // One non-automatable parameter closes the automatable run for the rest of the section:
    // automatable, non-automatable, automatable throws at the third.
    if (automatable && !mAllAutomatableSoFar)
        CORVANE_THROW("Parameter " + descriptor.mName +
                      " can't be automatable because the previous parameter  is non automatable.");
    if (!automatable)
        mAllAutomatableSoFar = false;
    // Without a table the id is the number of host-visible descriptors already stored, so
    // inserting a parameter in the middle of the description shifts the ids after it.
    if (mIdTable == nullptr)
        return static_cast<std::uint32_t>(mDescriptors->mVstParamDescriptors.size());
    if (const auto pinned = mIdTable->Find(descriptor.mName))
        return *pinned;
    // New ids must stay below kSlotParamIdStride; reaching it throws before the counter moves on.
    if (mNextNewId >= kSlotParamIdStride)
        CORVANE_THROW("Parameter " + descriptor.mName + ": no host id left.");
    return mNextNewId++;
}

std::uint32_t ContentLoader::ParametersParsingHelper::AddParameter(ParamDescriptor&& descriptor)
{
    if (descriptor.mDisplayName.empty())
        descriptor.mDisplayName = descriptor.mName;
    // The id is taken before the move, because TakeId reads the name and flags, and before the
    // add, because it may read the current list size.
    const std::uint32_t id = TakeId(descriptor);
    mDescriptors->AddDescriptor(std::move(descriptor), id);
    // Reached only when AddDescriptor did not throw, so a refused parameter is not recorded as the
    // first helper and the mark waits for the next one.
    if (mHelperStartPending && mIsVstSection)
    {
        mDescriptors->mFirstMIDIHelper = id;
        mHelperStartPending = false;
    }
    return id;
}

std::uint32_t ContentLoader::ParametersParsingHelper::AddParameter(const ParamDescriptor& descriptor)
{
    ParamDescriptor copy = descriptor;
    // The std::move selects the rvalue overload; without it this function would call itself
    // without end. Working on a copy also keeps the filled-in display name out of the caller's
    // descriptor.
    return AddParameter(std::move(copy));
}

// Sets a mark instead of storing an id, since the id is not known until TakeId runs for the next
// parameter.
void ContentLoader::ParametersParsingHelper::RecordMidiCcHelperStart()
{
    mHelperStartPending = true;
}

// Keeps the pointer, not a copy, so the table must outlive its use here. New names are numbered
// from End(): if that is 40, the first unlisted name gets 40 and the next 41. Null goes back to
// numbering by position.
void ContentLoader::ParametersParsingHelper::UseIdTable(const ParameterIdTable* table)
{
    mIdTable = table;
    mNextNewId = table != nullptr ? table->End() : 0;
}

// Must follow the last host-visible parameter: a listed name added afterwards would be pinned to
// an id already filled here, and the add would throw. For example, if the table lists A=0, B=1,
// C=2 and the description has only A and C, id 1 becomes a hidden parameter named B.
void ContentLoader::ParametersParsingHelper::FillRetiredIds()
{
    if (mIdTable == nullptr)
        return;
    for (const std::uint32_t id : mDescriptors->GetUnfilledIds())
    {
        const std::string* listed = mIdTable->NameOf(id);
        if (listed == nullptr)
            continue; // a gap of the table itself: no host id there
        CLOG(kDescriptionLog, CLog::kInfo, "[XML] Host id ", id, " of ", *listed, " is retired.");
        ParamDescriptor retired;
        retired.mName = *listed;
        retired.mDisplayName = *listed;
        retired.mVstFlags = VstFlags::kReadOnly | VstFlags::kIsHidden;
        retired.mFlags = 0;
        retired.mTransmission = Transmission::kNotTransmitted;
        // Goes straight to the descriptor set, not through AddParameter: the id is already known,
        // and neither the automatable order nor a pending helper start may be affected by a
        // placeholder.
        mDescriptors->AddDescriptor(std::move(retired), id);
    }
    // Asks again after the loop: what is still unfilled has no name in the table, so no
    // placeholder could be made and the read is refused.
    if (!mDescriptors->GetUnfilledIds().empty())
        CORVANE_THROW("Parameter id table: ids " + std::to_string(mDescriptors->GetUnfilledIds().front()) +
                      " and on are listed by no name.");
}

ContentLoader::ContentLoader(std::int32_t instrumentId, bool readProcessors, std::vector<std::string> controllerNames,
                             HostTypeDetector detectHostType)
    : mInstrumentId(instrumentId), mReadProcessors(readProcessors), mControllerNames(std::move(controllerNames)),
      mDetectHostType(std::move(detectHostType))
{
    // Gives readers that receive only the context a way back to this loader. The pointer is to
    // this very object, which is one reason copying has to stay deleted.
    mContext.mLoader = this;
}

ContentLoader::~ContentLoader() = default;

ParamValueMapping ContentLoader::CreateValueMapping(const std::string& description)
{
    return MakeValueMapping(description);
}

void ContentLoader::OnTablesRead(ContentParseContext&) {}

// The map comes by non-const reference and before the item lists are read, so an override can add
// or change constants in time for them.
void ContentLoader::OnConstantsRead(std::unordered_map<std::string, double>&) {}

std::unique_ptr<ContentLoader::ParametersParsingHelper>
ContentLoader::CreateParametersParsingHelper(InstrumentParamDesc& descriptors, bool isVstSection, bool readProcessors,
                                             bool allowAssignableInternalParam, bool midiAssignableByDefault)
{
    return std::make_unique<ParametersParsingHelper>(descriptors, isVstSection, readProcessors,
                                                     allowAssignableInternalParam, midiAssignableByDefault);
}

int ContentLoader::DetectHostType() const
{
    // Calling an empty std::function would throw, hence the test. The result is not cached, so
    // each call runs the detector again.
    return mDetectHostType ? mDetectHostType() : 0;
}

InstrumentParamDesc& ContentLoader::Descriptors()
{
    return CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(mInstrumentId);
}

int ContentLoader::ReadContent(const std::string& hostName)
{
    mHostName = hostName;
    mContext.mCurrentFile = mFilePath;
    CTiming timing("Read Parameter XML " + GetFileNameOfPath(mFilePath), "timing", CLog::kInfo);
    IncludedDocumentsRelease release(mContext);
    try
    {
        // Comes before the first Descriptors() call, which looks the set up by the same instrument
        // id.
        CSingleton<InstrumentParamDescArray>::GetInstance().CreateInstrumentDesc(mInstrumentId);
        if (mFilePath.empty())
        {
            CLOG(kDescriptionLog, CLog::kNotice, "[XML] File not initialized, unlock and exit.");
            return kFailed;
        }
        CLOG(kDescriptionLog, CLog::kNotice, "Parsing processor contents file ", mFilePath);
        ReadDocument();
    }
    catch (const std::exception& e)
    {
        CLOG(kDescriptionLog, CLog::kError, "[XML] Error on parse file ", mFilePath, " : ", e.what());
        // Unwinding has already destroyed the document inside ReadDocument, so the pointer would
        // dangle.
        mRoot = nullptr;
        return kFailed;
    }
    catch (...)
    {
        CLOG(kDescriptionLog, CLog::kError, "[XML] Error on parse file ", mFilePath);
        mRoot = nullptr;
        return kFailed;
    }
    CLOG(kDescriptionLog, CLog::kInfo, "[XML] Check Internal Params Mandatory.");
    // A missing mandatory parameter is reported by a false return, not an exception; the
    // descriptors read so far stay stored although the result is kFailed.
    if (!CheckCorvaneMandatoryParameterDescriptors())
    {
        CLOG(kDescriptionLog, CLog::kNotice, "[XML] CheckCorvaneMandatoryParameterDescriptors failed, exit.", mFilePath);
        return kFailed;
    }
    // An instrument in a part slot never bypasses the plug-in. Done while
    // the file is read (under its load lock), so that an instance finding it
    // read never sees the flag.
    if (!mReadProcessors)
        for (ParamDescriptor& descriptor : Descriptors().mVstParamDescriptors)
            descriptor.mVstFlags &= ~VstFlags::kBypass;
    return kLoaded;
}

void ContentLoader::ReadDocument()
{
    XmlDocument document;
    std::string parseError;
    if (!ParseXmlFile(mFilePath, document, &parseError, kMaxContentFileBytes))
    {
        // A syntax error keeps the parser's own text.
        if (!parseError.empty())
            CORVANE_THROW(parseError);
        CORVANE_THROW("Node (rootnode) required not defined ");
    }
    mRoot = document.RootNode();
    if (mRoot == nullptr)
        CORVANE_THROW("Node (rootnode) required not defined ");

    ReadRootAttributes();
    ReadProcessors();

    mContext.mNumericConstants.clear();
    if (!ParseConstants(*mRoot, mContext))
        CORVANE_THROW("[Param XML] Couldn't parse constants node.");
    OnConstantsRead(mContext.mNumericConstants);
    // Has to be set before the tables are read: with a null descriptor set, ReadMappingTables
    // checks the values but stores nothing.
    mContext.mDescriptors = &Descriptors();

    ReadItemLists(*mRoot, mContext, true);
    ReadMappingTables(*mRoot, mContext);
    OnTablesRead(mContext);

    ReadParameterSections();
    mRoot = nullptr; // the document goes away with this scope
}

void ContentLoader::ReadRootAttributes()
{
    // The three parts are checked before the first store, so a refused version leaves
    // mContentVersion untouched.
    const VersionTriple version = ReadVersionAttribute(mRoot);
    CheckVersionPart(version.Major(), "major");
    CheckVersionPart(version.Minor(), "minor");
    CheckVersionPart(version.Bugfix(), "bugfix");
    InstrumentParamDesc& descriptors = Descriptors();
    descriptors.mContentVersion = {static_cast<std::uint8_t>(version.Major()),
                                   static_cast<std::uint8_t>(version.Minor()),
                                   static_cast<std::uint8_t>(version.Bugfix())};
    descriptors.mInstrumentVersionGenerated = AttributeOr(*mRoot, "instrument_version_generated", "");

    // An absent attribute leaves the member as it was, so the initializers in the class serve as
    // the defaults.
    const auto readFlag = [this](const char* name, bool& flag) {
        if (const XmlAttribute* attribute = FindAttribute(*mRoot, name))
            flag = GetXmlBoolAttribute(attribute, "rootnode");
    };
    readFlag("omnirack_params", mOmnirackParams);
    readFlag("allow-assignable-internal-param", mAllowAssignableInternalParam);
    readFlag("midi-assignable-by-default", mMidiAssignableByDefault);

    // Drops the table of an earlier read, which would otherwise still pin ids when this
    // description names none.
    mIdTable.reset();
    const std::string name = AttributeOr(*mRoot, "parameter_ids", "");
    if (!name.empty())
    {
        if (name.find('/') != std::string::npos || name == "." || name == "..")
            CORVANE_THROW("parameter_ids names a file beside the content description: " + name);
        // Keeps the slash with the folder: "/a/b/content.xml" and "ids.txt" give "/a/b/ids.txt". A
        // path without a slash gives an empty folder, and the name is used as it is.
        const std::size_t slash = mFilePath.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : mFilePath.substr(0, slash + 1);
        mIdTable = ParameterIdTable::ReadFile(folder + name);
    }
}

void ContentLoader::ReadProcessors()
{
    const XmlNode* first = FindXmlChild(mRoot, "processor");
    const XmlNode* last = mRoot->last_node("processor");
    const bool single = first != nullptr && first == last;
    if (mReadProcessors)
        for (const XmlNode* node = first; node != nullptr; node = NextXmlSibling(node))
            ReadProcessorDescriptor(*node, single);

    // A sole processor is the main one by name, even when mReadProcessors is false and nothing was
    // registered. With none or several, the first entry marked main in the process-wide list
    // decides, and that list can hold entries from other reads. Finding none is logged and leaves
    // the name empty, without failing the read.
    if (single)
    {
        mMainProcessorName = AttributeOr(*first, "instance", "");
        return;
    }
    for (const ProcessorDescriptor& entry : CSingleton<ProcessorDescriptors>::GetInstance().GetEntries())
    {
        if (entry.mIsMain)
        {
            mMainProcessorName = entry.mProcessorInstanceName;
            return;
        }
    }
    CLOG(kDescriptionLog, CLog::kError, "ProcessorDescriptors: main processor not found.");
    mMainProcessorName.clear();
}

void ContentLoader::ReadProcessorDescriptor(const XmlNode& node, bool isSingleProcessor)
{
    const std::string instance = GetRequiredXmlAttribute(&node, "instance");
    const std::string libName = GetRequiredXmlAttribute(&node, "libname");
    GetRequiredXmlAttribute(&node, "libpath"); // required, though only the 64-bit path is used
    const std::string libPath64 = GetRequiredXmlAttribute(&node, "libpath64");
    const std::string libraryPath = libPath64 + "/" + libName + ".so";
    const XmlAttribute* isMain = FindAttribute(node, "is_main");
    // Without "is_main" a sole processor counts as main, while one of several does not.
    const bool main = isMain != nullptr ? GetXmlBoolAttribute(isMain, instance) : isSingleProcessor;

    ProcessorDescriptors& processors = CSingleton<ProcessorDescriptors>::GetInstance();
    // The comparison runs over the process-wide list, so a name registered by an earlier read
    // clashes as well as one repeated in this document.
    for (const ProcessorDescriptor& entry : processors.GetEntries())
        if (entry.mProcessorInstanceName == instance)
            CORVANE_THROW("Duplicate processor name " + instance);
    if (!processors.AddProcessorDescriptor(instance, libraryPath, main))
        CLOG(kDescriptionLog, CLog::kError, "processor descriptor could not be added", CLog::Var("instance_name", instance));
    CLOG(kDescriptionLog, CLog::kInfo, "Processor : id=", instance, ", name=", libraryPath);
}

} // namespace Corvane::WrapperLib
