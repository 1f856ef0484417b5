#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/IPlugInsManagerController.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;
struct ParamDescriptor;

/** A "poly_limiter" action: keeps the polyphony of one slot within limits
    that depend on the instrument bound to the slot and on single or multi
    mode. Binding writes the configured fixed values and the reserved limits
    "PolyLimiter", "PolyBudget" and "PolyMaxAllowedCPU"; afterwards it watches
    the polyphony, unison and on/off parameters, lowers what the engine
    receives to what the voice maximum allows (GetBoundValues, which the edit
    road and the engine binding send in place of the parameters' own values)
    and shows the resulting voice count in slot 0's display parameter.

    It is stored in the record of the slot it serves, which need not be the
    slot whose actions file declared it. It holds no lock: one thread at a
    time. Its writes carry its own origin code, so it ignores their echoes. */
class PolyLimiter : public IParamAction
{
public:
    /** A value written at each binding: plain, or a value index for a
        discrete parameter. */
    struct FixedValue
    {
        std::string mName;
        float mScaledValue = 0.0f;
    };
    /** The limits of one instrument type in one mode. */
    struct Config
    {
        std::string mPolyParam;
        /** On when 0.5 or more; inverted with mOffFlag. */
        std::string mPolyOnParam;
        std::string mUnisonParam;
        std::string mUnisonOnParam;
        /** The polyphony the engine reports it plays. */
        std::string mOutputPolyParam;
        /** 0 or less: no limit. */
        std::int32_t mMaxVoices = 0;
        std::int32_t mBudget = 0;
        /** Percent. */
        float mMaxAllowedCpu = 0.0f;
        /** The on/off parameter was given as "poly_off_param". */
        bool mOffFlag = false;
        std::vector<FixedValue> mParams;
    };
    /** Instrument type → the single (0) and the multi (1) configuration. */
    using Configs = std::map<std::int32_t, std::array<Config, 2>>;
    using BoundValues = IPlugInsManagerController::PolyLimiterValues;

    /** Reads the element; throws CException on a configuration error.
        defaultSlot is the slot whose actions file is read. */
    static std::unique_ptr<PolyLimiter> Create(XmlNode& element, std::uint32_t defaultSlot,
                                               BaseController& controller,
                                               JuceCorvaneLib::DeclarativeUI::SShared& context);

    /** Takes its origin code and binds the display parameter (in slot 0). */
    PolyLimiter(std::uint32_t slot, Configs configs, BaseController& controller,
                const std::string& displayParam);
    /** The listener base leaves every notifier the limiter joined. */
    ~PolyLimiter() override = default;
    PolyLimiter(const PolyLimiter&) = delete;
    PolyLimiter& operator=(const PolyLimiter&) = delete;

    /** Binds the limiter to an instrument type (0 unbinds) in single or multi
        mode. Throws CException when slot 0's polyphony parameter is
        host-visible. */
    void BindInstrument(std::int32_t instrumentType, bool multi);

    /** (polyphony parameter, target), (unison parameter, target), (unison-on
        parameter, target): each present when the parameter is bound and its
        target has been computed. */
    BoundValues GetBoundValues() const;

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    /** The voice count of each value label of a discrete parameter, at
        least 1 each. */
    static std::vector<std::int32_t> VoiceCounts(const ParamDescriptor& descriptor);

    /** The slot served (0, 1 or 2). */
    std::uint32_t GetSlot() const { return mSlot; }
    std::uint32_t GetOrigin() const { return mOrigin; }
    std::int32_t GetBoundType() const { return mBoundType; }
    std::int32_t GetMaxVoices() const { return mMaxVoices; }
    const Configs& GetConfigs() const { return mConfigs; }

private:
    /** One bound discrete parameter and the voice count of each of its values. */
    struct Binding
    {
        std::optional<std::uint32_t> mId;
        std::vector<std::int32_t> mCounts;
    };

    std::optional<std::uint32_t> ResolveInSlot(std::uint32_t slot, const std::string& name) const;
    void BindParam(std::uint32_t slot, const std::string& name, bool internalOnly, bool listen, Binding& binding);
    void Listen(std::uint32_t id);
    void Unbind();
    void WriteFixedValues(const Config& config);
    void WriteReserved(std::size_t index, float value);
    void UpdateLimits();
    void UpdatePolyDisplay(std::int32_t voices);
    void Resend(std::uint32_t id);
    float Current(std::uint32_t id) const;

    std::uint32_t mSlot;
    BaseController& mController;
    Configs mConfigs;
    std::uint32_t mOrigin;
    Binding mDisplay;
    std::int32_t mBoundType = 0;
    Binding mPoly;
    std::optional<std::uint32_t> mPolyOnId;
    Binding mUnison;
    std::optional<std::uint32_t> mUnisonOnId;
    Binding mOutputPoly;
    float mPolyTarget = 0.0f;
    float mUnisonTarget = 0.0f;
    float mUnisonOnTarget = 0.0f;
    /** The unison targets were computed since the last binding. */
    bool mUnisonComputed = false;
    bool mOffFlag = false;
    std::int32_t mMaxVoices = 0;
};

} // namespace Corvane::WrapperLib
