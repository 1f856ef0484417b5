/*
 * Connects the elements of an actions file with the classes that implement them. Default builds
 * one table of creator functions, and each of them unpacks an ActionElement into the arguments its
 * class's static Create takes. FindListCreator then maps an element name to an entry of that
 * table, for the kinds kept in the slot's action list. Kinds with holders of their own are not
 * found by name; their members are used directly.
 */
#include "wrapperlib/src/actions/ActionCreators.h"

#include "wrapperlib/src/actions/CustomablePresetParam.h"
#include "wrapperlib/src/actions/DiscreteParamSwapper.h"
#include "wrapperlib/src/actions/LocalPresetReseter.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/ParamReseterOnLoad.h"
#include "wrapperlib/src/actions/ParamSplitter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"
#include "wrapperlib/src/actions/ProxyParam.h"
#include "wrapperlib/src/actions/SamplesManager.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"
#include "wrapperlib/src/VST3/InstrumentSlot.h"
#include "wrapperlib/src/VST3/ParameterSet.h"

#include <string_view>
#include <utility>

namespace Corvane::WrapperLib
{

const ActionCreators& ActionCreators::Default()
{
    // Built by the first call and constant from then on. C++ guards the initialisation of a local
    // static, so threads that arrive together share one table.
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
        made.mLocalPresetReseter = [](const ActionElement& e) {
            // The slot's record must already hold its instrument slot when this runs, as the
            // instrument id is read through that pointer. The samples manager below needs the
            // same.
            return LocalPresetReseter::Create(e.mElement, e.mName, e.mResolver, e.mController, e.mContext,
                                              e.mSlot.mSlot->mInstrumentId);
        };
        made.mXmlDataLoader = [](const ActionElement& e) {
            return XMLDataLoader::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mSamplesManager = [](const ActionElement& e) {
            return SamplesManager::Create(&e.mElement, e.mResolver, e.mController, e.mContext,
                                          e.mSlot.mSlot->mInstrumentId);
        };
        made.mParamInfoModifier = [](const ActionElement& e) {
            return ParamInfoModifier::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mParamReseter = [](const ActionElement& e) {
            return ParamReseter::Create(e.mElement, e.mName, e.mResolver, e.mController, e.mContext);
        };
        made.mParamReseterOnLoad = [](const ActionElement& e) {
            return ParamReseterOnLoad::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mCustomablePresetParam = [](const ActionElement& e) {
            return CustomablePresetParam::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mParamSplitter = [](const ActionElement& e) {
            return ParamSplitter::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mParamLinked = [](const ActionElement& e) {
            return ParamLinked::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        made.mPresetParametersLock = [](const ActionElement& e) {
            return PresetParametersLock::Create(e.mElement, e.mResolver, e.mController, e.mContext);
        };
        // mModMatrixManager, mPolyLimiter and mEngineCache have been given nothing and are empty
        // here. Calling an empty std::function throws std::bad_function_call, so test a creator
        // before using it.
        return made;
    }();
    return creators;
}

// The pointer leads into this object and is valid only as long as the object is.
const ActionCreators::Creator<IParamAction>* ActionCreators::FindListCreator(const std::string& name) const
{
    // Holds addresses of the members, so the lookup copies no std::function. A new list kind needs
    // its member, an entry here and a creator in Default.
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
    // Null means an unknown name. A known name can still lead to an empty creator:
    // "modmatrixmanager" on the default table gives a pointer that is not null to a function that
    // is. Callers have to check both.
    return nullptr;
}

} // namespace Corvane::WrapperLib
