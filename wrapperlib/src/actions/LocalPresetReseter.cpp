/*
 * Turns an XML element into a listener that copies the numbers of a small XML file into a list of
 * parameters when the current preset changes. Create resolves the ids and the path and joins the
 * preset manager; OnCurrentPresetChanged then decides whether LoadLocalPreset runs. The order of
 * the ids is the link between file and parameters, so it is kept from Create to the final write.
 */
#include "wrapperlib/src/actions/LocalPresetReseter.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "LocalPresetReseter";

/** Joins path components, with a "/" between two unless the left one ends
    with a separator. */
std::string JoinPath(std::string left, const std::string& right)
{
    // An empty left part gets no separator, which would turn a relative right part into an
    // absolute path.
    if (!left.empty() && left.back() != '/' && left.back() != '\\')
        left += '/';
    return left + right;
}
} // namespace

std::unique_ptr<LocalPresetReseter> LocalPresetReseter::Create(XmlNode& element, const std::string& elementName,
                                                               const ParamIdResolver& resolver,
                                                               BaseController& controller,
                                                               JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                               std::int32_t instrumentType)
{
    std::vector<std::uint32_t> ids;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "param",
        [&](XmlNode* child) {
            const std::string name = context.GetRequiredAttribute("name", child, nullptr, {});
            const std::uint32_t id = resolver(name);
            if (id == kNoParamId)
                CORVANE_THROW("[LocalPresetReseter] preset parameter not found: " + name);
            // The default value tells the parameter's type; LoadLocalPreset later writes floats to
            // these ids without checking again.
            if (!controller.GetParameterDescriptor(id).mDefaultValue.IsFloat())
                CORVANE_THROW("[LocalPresetReseter] preset parameters must be floats: " + name);
            ids.push_back(id);
        },
        0);

    const XmlAttribute* shared = element.first_attribute("path-shared");
    const bool inShared =
        shared != nullptr && GetXmlBoolAttributeOrConstant(shared, elementName, context.GetDoubleConstants());
    const std::string path = context.GetRequiredAttribute("path", &element, nullptr, elementName);
    // A shared file lies under the shared folder in a subfolder with the instrument's full name,
    // any other under "resources" beside the context's resources path.
    std::string full;
    if (inShared)
        full = JoinPath(JoinPath(Resources::GetInstance().GetSharedFolder(),
                                 JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrumentType), true)),
                        path);
    else
        full = JoinPath(JoinPath(GetDirectoryOfPath(context.resourcesFolder), "resources"), path);

    const std::string enableName = context.GetRequiredAttribute("reset-enable-param", &element, nullptr, elementName);
    // An unknown enable name is not rejected here: the id is then kNoParamId, which
    // OnCurrentPresetChanged takes as enabled.
    auto reseter = std::make_unique<LocalPresetReseter>(controller, std::move(ids), ToForwardSlashes(full),
                                                        resolver(enableName));
    // Joined last, so that an exception thrown above leaves no pointer to a destroyed object with
    // the manager.
    if (JuceCorvaneLib::IPresetManager* presets = controller.GetPresetManager())
        presets->AddListener(reseter.get());
    return reseter;
}

LocalPresetReseter::LocalPresetReseter(BaseController& controller, std::vector<std::uint32_t> paramIds,
                                       std::string presetPath, std::uint32_t enableParamId)
    : mController(controller), mParamIds(std::move(paramIds)), mPresetPath(std::move(presetPath)),
      mEnableParamId(enableParamId)
{
}

LocalPresetReseter::~LocalPresetReseter()
{
    // The controller is held by reference and must still exist here.
    if (JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager())
        presets->RemoveListener(this);
}

void LocalPresetReseter::OnCurrentPresetChanged()
{
    const bool restoring = mController.IsSettingState();
    const bool initialised = mController.IsInitialised();
    const bool enabled = mEnableParamId == kNoParamId || mController.GetParamFloatValue(mEnableParamId) >= 0.5f;
    // The enable parameter counts only outside a restore, where a value of exactly 0.5 still
    // enables; a restore before the end of initialisation loads the file without consulting it.
    if ((restoring && !initialised) || (!restoring && enabled))
        LoadLocalPreset();
}

void LocalPresetReseter::LoadLocalPreset()
{
    const auto document = std::make_unique<XmlDocument>();
    XmlNode* root = GetXmlRootNode(mPresetPath, *document);
    if (root == nullptr)
    {
        CLOG_LOCATED(kCategory, CLog::kError, " Error on opening XML file (", mPresetPath, ")");
        return;
    }
    // All values are gathered before the first write, so a file rejected halfway leaves the
    // parameters as they were.
    std::vector<float> values;
    for (XmlNode* param = FindXmlChild(root, "param"); param != nullptr; param = NextXmlSibling(param))
    {
        const XmlAttribute* value = param->first_attribute("value");
        if (value == nullptr)
            return; // the whole file is ignored, silently
        values.push_back(static_cast<float>(
            ActionFileParsingHelper::ParseDecimalPrefix(std::string(value->value(), value->value_size()))));
    }
    // Equal sizes also keep mParamIds[i] valid in the loop below: three values for two ids would
    // read past its end.
    if (values.size() != mParamIds.size())
    {
        CLOG_LOCATED(kCategory, CLog::kError,
                     "Error, the number of params declared does not correspond to the number of parameters in the "
                     "preset file");
        return;
    }
    // Pairing is by position alone; no name is read from the file, so reordering its "param" nodes
    // sends the values to other parameters.
    for (std::size_t i = 0; i < values.size(); ++i)
        mController.SetParamValue(ParamOrigin::kSystem, mParamIds[i], ParamValue(values[i]));
}

} // namespace Corvane::WrapperLib
