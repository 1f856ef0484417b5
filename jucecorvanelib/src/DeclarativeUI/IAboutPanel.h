#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Marks the component that the builder shows as the about panel. */
class IAboutPanel
{
public:
    virtual ~IAboutPanel() = default;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
