/*
 * While a preset is loading, a report that the current preset changed makes this action write its
 * parameter's default value with the system origin; Create joins the preset manager and the
 * destructor leaves it.
 */
#include "wrapperlib/src/actions/ParamReseterOnLoad.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<ParamReseterOnLoad> ParamReseterOnLoad::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                               BaseController& controller,
                                                               JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const std::uint32_t id = resolver(context.GetRequiredAttribute("param", &element, nullptr, {}));
    auto reseter = std::make_unique<ParamReseterOnLoad>(controller, id);
    // The manager is handed a plain pointer while the caller owns the object, so the destructor
    // has to take it out again. That destructor goes through mController, so the controller must
    // outlive the action.
    if (JuceCorvaneLib::IPresetManager* presets = controller.GetPresetManager())
        presets->AddListener(reseter.get());
    return reseter;
}

ParamReseterOnLoad::ParamReseterOnLoad(BaseController& controller, std::uint32_t paramId)
    : mController(controller), mParamId(paramId)
{
}

ParamReseterOnLoad::~ParamReseterOnLoad()
{
    if (JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager())
        presets->RemoveListener(this);
}

void ParamReseterOnLoad::OnCurrentPresetChanged()
{
    // The flags are read when the message is handled: a message that comes
    // after the load ended resets nothing.
    if (mParamId == kNoParamId || !mController.IsPresetLoading() || mController.IsSettingState())
        return;
    // The kNoParamId test above has to come before this descriptor lookup, since an unresolved
    // name has no default to write.
    mController.SetParamValue(ParamOrigin::kSystem, mParamId, mController.GetParameterDescriptor(mParamId).mDefaultValue);
}

} // namespace Corvane::WrapperLib
