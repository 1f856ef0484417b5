/*
 * Turns an "engine_cache" element into a settings record: an overall maximum, limits for each
 * processor, the transition kind and the asynchronous loading flag. The record is filled
 * completely before it is moved into the action, so a configuration error throws before an action
 * exists.
 */
#include "wrapperlib/src/actions/EngineCache.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include <limits>

namespace Corvane::WrapperLib
{

namespace
{
constexpr unsigned kLargestCount = std::numeric_limits<unsigned>::max();

// Names are compared exactly, including case, and an unknown one throws instead of falling back to
// "auto".
std::uint32_t TransitionKindOf(const std::string& name)
{
    if (name == "auto")
        return 3;
    if (name == "switch_at_first_note")
        return 1;
    if (name == "play_both")
        return 2;
    CORVANE_THROW("EngineCache: unknown preset transition kind: \"" + name + "\"");
}
} // namespace

std::unique_ptr<EngineCache> EngineCache::Create(XmlNode& element, JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    namespace XMLUtils = JuceCorvaneLib::XMLUtils;
    const auto& numbers = context.GetDoubleConstants();
    EngineCacheSettings settings;
    settings.mMaxCount =
        XMLUtils::GetRequiredAttributeAs<unsigned>("max_count", &element, nullptr, numbers, "engine_cache", kLargestCount);

    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "instrument",
        [&](XmlNode* child) {
            const std::string name = context.GetRequiredAttribute("name", child, nullptr, {});
            const ProcessorDescriptor& processor =
                CSingleton<ProcessorDescriptors>::GetInstance().FindProcessorDescriptor(name);
            // An id of -1 marks a name without a processor; it must not become a key of the map.
            if (processor.mProcessorId == -1)
                CORVANE_THROW("Instrument name '" + name + "' not linked to an audio processor.");
            // Limits are keyed by processor, so instruments that share one also share an entry.
            // Only a new entry gets the defaults.
            auto [entry, added] = settings.mInstruments.try_emplace(processor.mProcessorId);
            if (added)
                entry->second = EngineCacheSettings::Limits{0, kDefaultMaxCount};
            EngineCacheSettings::Limits& limits = entry->second;
            // The current limit serves as the default, so a later child changes only what it
            // states. If one child sets min_count 2 and another for the same processor sets only
            // max_count 5, the entry ends with 2 and 5.
            limits.mPreloadCount = XMLUtils::GetAttribute<unsigned>("min_count", child, nullptr, limits.mPreloadCount,
                                                                    numbers, kLargestCount);
            limits.mMaxCount =
                XMLUtils::GetAttribute<unsigned>("max_count", child, nullptr, limits.mMaxCount, numbers, kLargestCount);
        },
        0);

    // The kind is read only when smooth transitions are on; otherwise even an unknown name goes
    // unnoticed and the record keeps its initial kind.
    if (XMLUtils::GetBoolAttributeOr("smooth_transition", &element, nullptr, false, numbers))
        settings.mTransitionKind = TransitionKindOf(XMLUtils::GetAttributeOr("transition_kind", &element, nullptr, "auto"));
    settings.mWaitForAsyncLoad = XMLUtils::GetBoolAttributeOr("wait_for_async_load", &element, nullptr, false, numbers);
    return std::make_unique<EngineCache>(std::move(settings));
}

} // namespace Corvane::WrapperLib
