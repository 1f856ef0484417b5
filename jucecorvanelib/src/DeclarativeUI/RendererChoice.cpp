/*
 * Keeps one process-wide renderer record, held without a lock, beside an atomic probe counter that
 * Forget leaves as it is.
 */
#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"

#include <atomic>
#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
std::optional<RendererChoice::Learned>& Known()
{
    static std::optional<RendererChoice::Learned> known;
    return known;
}
std::atomic<std::int32_t> gProbes{0};
} // namespace

const RendererChoice::Learned* RendererChoice::Get()
{
    // The returned pointer aims into the shared optional: a later Record changes the strings
    // behind it, and Forget ends their life.
    const auto& known = Known();
    return known.has_value() ? &*known : nullptr;
}

void RendererChoice::Record(const std::string& renderer, const std::string& version)
{
    Known() = Learned{renderer, version};
}

void RendererChoice::CountProbe()
{
    ++gProbes;
}

std::int32_t RendererChoice::GetProbeCount()
{
    return gProbes.load();
}

void RendererChoice::Forget()
{
    Known().reset();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
