#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/EngineCacheSettings.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

/** An "engine_cache" action: the engine host's cache settings. A slot record
    holds at most one; only slot 0's of the live set is used, copied into the
    plug-ins manager when processing is initialised. It watches nothing and
    never changes after it was read. */
class EngineCache : public IParamAction
{
public:
    /** A limits entry that the element names without counts. */
    static constexpr std::uint32_t kDefaultMaxCount = 4;

    /** Reads the element; throws CException on a configuration error. */
    static std::unique_ptr<EngineCache> Create(XmlNode& element, JuceCorvaneLib::DeclarativeUI::SShared& context);

    explicit EngineCache(EngineCacheSettings settings = {}) : mSettings(std::move(settings)) {}
    ~EngineCache() override = default;

    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override {}

    const EngineCacheSettings& GetSettings() const { return mSettings; }

private:
    EngineCacheSettings mSettings;
};

} // namespace Corvane::WrapperLib
