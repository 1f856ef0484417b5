#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;
class EngineCache;
class IParamAction;
class ParamLinked;
class PolyLimiter;
class PresetParametersLock;
class SamplesManager;
struct SlotData;

/** One element of an actions file as its creator sees it. */
struct ActionElement
{
    XmlNode& mElement;
    /** The element's name as written. */
    const std::string& mName;
    /** A resolver of its own, for the slot whose file is read. */
    ParamIdResolver mResolver;
    BaseController& mController;
    JuceCorvaneLib::DeclarativeUI::SShared& mContext;
    /** The slot record being filled, its number and its parameter set. */
    const SlotData& mSlot;
};

/** The creator of every element kind of the actions files. A creator returns
    the new object, or throws; only the linked-parameters creator may return
    none. An empty creator means the kind cannot be built: its elements are
    unknown actions. */
struct ActionCreators
{
    template <typename T>
    using Creator = std::function<std::unique_ptr<T>(const ActionElement&)>;

    // Kinds kept in the slot's action list.
    Creator<IParamAction> mParamInfoModifier;
    Creator<IParamAction> mParamReseter;
    Creator<IParamAction> mLocalPresetReseter;
    Creator<IParamAction> mModMatrixManager;
    Creator<IParamAction> mXmlDataLoader;
    Creator<IParamAction> mParamForcer;
    Creator<IParamAction> mProxyParam;
    Creator<IParamAction> mDiscreteParamSwapper;
    Creator<IParamAction> mParamSplitter;
    Creator<IParamAction> mCustomablePresetParam;
    Creator<IParamAction> mParamReseterOnLoad;
    // Kinds with holders of their own.
    Creator<ParamLinked> mParamLinked;
    Creator<PresetParametersLock> mPresetParametersLock;
    Creator<SamplesManager> mSamplesManager;
    Creator<PolyLimiter> mPolyLimiter;
    Creator<EngineCache> mEngineCache;

    /** The kinds built so far. */
    static const ActionCreators& Default();

    /** The list creator of an element name, or null for a name that is not
        a list kind. Names compare exactly. */
    const Creator<IParamAction>* FindListCreator(const std::string& name) const;
};

} // namespace Corvane::WrapperLib
