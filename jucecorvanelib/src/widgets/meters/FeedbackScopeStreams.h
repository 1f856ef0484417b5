#pragma once

#include "jucecorvanelib/src/widgets/meters/IScopeStreams.h"

namespace Corvane::WrapperLib
{
class FeedbackStreamRegistry;
}

namespace Corvane::JuceCorvaneLib
{

/** The scopes' streams in the plug-in: the feedback streams the slots'
    engines fill, known by the registry that keeps them while they exist.
    An address is a stream's; it is compared with the registered ones and
    never dereferenced unless one of them. Message thread. */
class FeedbackScopeStreams : public IScopeStreams
{
public:
    explicit FeedbackScopeStreams(WrapperLib::FeedbackStreamRegistry& registry);
    /** The streams of the process's registry. */
    static FeedbackScopeStreams& GetInstance();

    bool IsLive(std::uint64_t address) const override;
    std::unique_ptr<IScopeStreamReader> OpenReader(std::uint64_t address) override;

private:
    WrapperLib::FeedbackStreamRegistry& mRegistry;
};

} // namespace Corvane::JuceCorvaneLib
