#pragma once

#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamNodeReader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace Corvane::WrapperLib::Test
{

using Corvane::Test::MessageOf;

inline ProcessorDescriptors& Processors()
{
    return CSingleton<ProcessorDescriptors>::GetInstance();
}

/** Lets every "description" line through to the captured log. */
inline void LogDescriptionFully()
{
    if (CLog::GetInstance().GetCategoryLevel("description") != CLog::kDebug)
        CLog::GetInstance().SetCategoryLevel("description", CLog::kDebug);
}

/** The host parameter the plug-in makes of a descriptor. */
inline VstParam HostParam(const ParamDescriptor& d)
{
    return VstParam(0, d.mIsList, d.mName, d.mUnit, 0.0f, static_cast<std::int32_t>(d.mVstFlags),
                    d.mIsList ? &d.GetItemList().mItems : nullptr, 0, d.mMapping, nullptr);
}

/** The parameter's own text of a value, without its unit. */
inline std::string HostParamText(const VstParam& param, double normalized)
{
    Steinberg::Vst::String128 text{};
    param.toString(normalized, text);
    std::string narrow;
    for (const Steinberg::Vst::TChar* c = text; *c != 0; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

/** The value text a host shows: the VST3 parameter's own text and its unit. */
inline std::string HostText(const ParamDescriptor& d, double normalized)
{
    const std::string narrow = HostParamText(HostParam(d), normalized);
    return d.mUnit.empty() || d.mIsList ? narrow : narrow + " " + d.mUnit;
}

/** A content description around the given sections: one main processor,
    and the two parameters the final check requires (internal, so the VST
    list holds only what a test puts there). */
inline std::string Document(const std::string& vst, const std::string& internal = "",
                            const std::string& beforeSections = "", const std::string& rootAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\" " + rootAttributes + ">\n" +
           "<processor instance=\"Main\" libname=\"libtrellionEngine\" libpath=\".\" libpath64=\"engines\"/>\n" +
           beforeSections + "\n<vst>" + vst + "</vst>\n<internal>" + internal +
           "<param name=\"VST3_CtrlAllSoundsOff\" transmittedtoprocessor=\"0\"/>"
           "<param name=\"VST3_CtrlAllNotesOff\" transmittedtoprocessor=\"0\"/></internal>\n</rootnode>\n";
}

/** Reads whole content descriptions through MultiThreadLoader::Load, each
    into a descriptor set of its own, with the processor list emptied first
    and the "description" log captured down to debug. */
class ContentReadTest : public ::testing::Test
{
protected:
    void SetUp() override { LogDescriptionFully(); }

    /** Writes the file and reads it with a new loader (kept in mLoader); the
        result code of Load. Without reading processors, the list holds the
        main processor beforehand. */
    int Read(const std::string& content, bool readProcessors = true, std::vector<std::string> controllerNames = {})
    {
        Processors().GetEntries().clear();
        if (!readProcessors)
            Processors().AddProcessorDescriptor("Main", "engines/libtrellionEngine.so", true);
        mInstrumentId = NextInstrumentId();
        mPath = mFolder.WriteFile("content" + std::to_string(mInstrumentId) + ".xml", content);
        mLoader = std::make_unique<ContentLoader>(mInstrumentId, readProcessors, std::move(controllerNames));
        return MultiThreadLoader::Load(*mLoader, mPath, "Test Host");
    }

    InstrumentParamDesc& Descriptors() const
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(mInstrumentId);
    }
    const ParamDescriptor& Vst(const std::string& name) const { return Descriptor(name, false); }
    const ParamDescriptor& Internal(const std::string& name) const { return Descriptor(name, true); }
    const ParamDescriptor& Descriptor(const std::string& name, bool internal) const
    {
        const auto id = Descriptors().GetParamIdFromName(name);
        EXPECT_TRUE(id.has_value()) << name;
        EXPECT_EQ(id.value_or(0) >= 0x80000000u, internal) << name;
        return Descriptors().GetDescriptor(id.value_or(0xffffffffu));
    }
    /** Whether a log line carries the text. */
    bool Logged(const std::string& text) const { return mLog.Contains(text); }

    static std::int32_t NextInstrumentId()
    {
        static std::atomic<std::int32_t> next{1};
        const std::int32_t id = next++;
        // Each test program holds fewer reads than the registry has ids.
        EXPECT_LE(id, InstrumentParamDescArray::kMaxInstrumentId);
        return id;
    }

    Corvane::Test::TempFolder mFolder;
    Corvane::Test::CapturingLogSink mLog;
    std::int32_t mInstrumentId = 0;
    std::string mPath;
    std::unique_ptr<ContentLoader> mLoader;
};

/** Reads single elements with the section readers, over a descriptor set of
    its own and a processor list holding only "Main". */
class ContentElementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Processors().GetEntries().clear();
        Processors().AddProcessorDescriptor("Main", "engines/libtrellionEngine.so", true);
        mContext.mDescriptors = &mDescriptors;
        mContext.mLoader = &mLoader;
        LogDescriptionFully();
    }

    /** Parses a fragment; its first element. The document lives with the test. */
    const XmlNode& Parse(const std::string& xml)
    {
        mDocuments.push_back(ParseXmlString(xml));
        return *mDocuments.back()->Root();
    }

    /** The descriptor a "param" element gives. */
    ParamDescriptor ReadParam(const std::string& xml, bool vstSection = true)
    {
        ParamSectionSettings section;
        section.mIsVstSection = vstSection;
        section.mMainProcessorName = "Main";
        section.mAllowAssignableInternalParam = mAllowAssignableInternalParam;
        section.mMidiAssignableByDefault = mMidiAssignableByDefault;
        ParamDescriptor descriptor;
        ReadParamNode(descriptor, Parse(xml), mContext, section, mNaming);
        return descriptor;
    }
    /** The message a "param" element fails with ("no exception" when it reads). */
    std::string ParamError(const std::string& xml, bool vstSection = true)
    {
        return MessageOf([&] { ReadParam(xml, vstSection); });
    }

    InstrumentParamDesc mDescriptors;
    int mHostType = 0;
    ContentLoader mLoader{0, true, {}, [this] { return mHostType; }};
    ContentParseContext mContext;
    ParamNamingContext mNaming;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
    std::vector<std::unique_ptr<XmlDocument>> mDocuments;
    Corvane::Test::CapturingLogSink mLog;
};

} // namespace Corvane::WrapperLib::Test
