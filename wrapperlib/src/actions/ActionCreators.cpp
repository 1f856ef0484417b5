#include "wrapperlib/src/actions/ActionCreators.h"

#include "wrapperlib/src/actions/DiscreteParamSwapper.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/actions/ProxyParam.h"

#include <string_view>
#include <utility>

namespace Corvane::WrapperLib
{

const ActionCreators& ActionCreators::Default()
{
    static const ActionCreators creators = [] {
        ActionCreators made;
        made.mParamForcer = [](const ActionElement& e) {
            return ParamForcer::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mProxyParam = [](const ActionElement& e) {
            return ProxyParam::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mDiscreteParamSwapper = [](const ActionElement& e) {
            return DiscreteParamSwapper::Create(e.mElement, e.mName, e.mResolver, e.mController, e.mContext);
        };
        return made;
    }();
    return creators;
}

const ActionCreators::Creator<IParamAction>* ActionCreators::FindListCreator(const std::string& name) const
{
    const std::pair<std::string_view, const Creator<IParamAction>*> kinds[] = {
        {"param_info_modifier", &mParamInfoModifier},
        {"param_reseter", &mParamReseter},
        {"local_preset_reseter", &mLocalPresetReseter},
        {"modmatrixmanager", &mModMatrixManager},
        {"xml_data_loader", &mXmlDataLoader},
        {"param_forcer", &mParamForcer},
        {"proxy_param", &mProxyParam},
        {"discrete_param_swapper", &mDiscreteParamSwapper},
        {"param_splitter", &mParamSplitter},
        {"customablepresetparam", &mCustomablePresetParam},
        {"param_reseter_onload", &mParamReseterOnLoad},
    };
    for (const auto& [kindName, creator] : kinds)
        if (kindName == name)
            return creator;
    return nullptr;
}

} // namespace Corvane::WrapperLib
