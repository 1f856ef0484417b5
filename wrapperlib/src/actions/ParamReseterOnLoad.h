#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "param_reseter_onload" action: puts one parameter back to its default
    each time the preset manager reports, while a preset load is still in
    progress (and no host state is being restored), that the current preset
    changed. It listens to the preset manager, not to parameters. */
class ParamReseterOnLoad : public IParamAction, public JuceCorvaneLib::IPresetManager::IListener
{
public:
    /** Reads "param" (a name the slot does not know makes an action that
        does nothing) and joins the controller's preset manager, when there
        is one. */
    static std::unique_ptr<ParamReseterOnLoad> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                      BaseController& controller,
                                                      JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamReseterOnLoad(BaseController& controller, std::uint32_t paramId);
    /** Leaves the preset manager the controller has now. */
    ~ParamReseterOnLoad() override;

    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override {}
    void OnCurrentPresetChanged() override;

    std::uint32_t GetParamId() const { return mParamId; }

private:
    BaseController& mController;
    std::uint32_t mParamId;
};

} // namespace Corvane::WrapperLib
