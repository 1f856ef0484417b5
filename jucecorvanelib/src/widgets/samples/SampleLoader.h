#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/samples/ISampleLoader.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "sampleloader" button: hands chosen files to the samples manager for
    its "sample-object" parameter, publishes the file's name, writes a short
    name into its "sample-short-name" data parameter, and clears the sample
    when its file or folder goes away. */
class SampleLoader : public ISampleLoader, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kSampleObject = 0,
        kShortName = 1
    };

    /** Throws CException without a manager or a "sample-object" parameter. */
    SampleLoader(const std::string& name, ISamplesManager* manager,
                 DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamListInfo info);

    /** The "sampleloader" element. Throws CException. */
    static std::unique_ptr<SampleLoader> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    void LoadSample(const std::string& path) override;
    void UpdateAfterChildrenLoading() override;
    void OnSampleResolved(std::uint32_t sampleParamId, std::int32_t code, const std::string& path) override;
    /** Changes arrive through the samples manager. */
    void UpdateViewFromModel(int) override {}

    /** Clears the parameter's sample when the stored path and the given one
        are the same or one holds the other; inFolder compares the stored
        file's folder. */
    void ClearIfMatch(const std::string& path, bool inFolder, int paramId);
    /** Whether two paths are equal or one is a folder above the other, by
        whole components; an empty stored path matches nothing. */
    static bool PathsMatch(const std::string& stored, const std::string& given);

private:
    void ApplySample(const std::string& path, int paramId);
    void WriteShortName(const std::string& path);
    void ClearIfMatchAll(const std::string& path, bool inFolder);

    boost::signals2::signal<void(const std::string&)> mSampleNameLoaded;
    boost::signals2::signal<void(const std::string&)> mSampleNameLoadedNoExt;
};

} // namespace Corvane::JuceCorvaneLib
