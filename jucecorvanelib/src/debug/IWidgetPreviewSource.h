#pragma once

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{
class BasicShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

namespace Corvane::JuceCorvaneLib::Debug
{

/** What the widget previewer needs of the running product: a fresh UI
    builder of the product's own class, and the constants of the editor's
    builder. Message thread only. */
class IWidgetPreviewSource
{
public:
    virtual ~IWidgetPreviewSource() = default;

    /** A new builder for a UI slot building into root; null when none can
        be made. The caller owns it. */
    virtual std::unique_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(std::int32_t slot,
                                                                       DeclarativeUI::SmartComponent* root) = 0;
    /** The running editor builder's constants; null without an editor. */
    virtual const BasicShared* GetUIBuilderData() const = 0;
};

} // namespace Corvane::JuceCorvaneLib::Debug
