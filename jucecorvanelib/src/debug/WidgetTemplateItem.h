#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetTemplateComponent;

/** One tile of the template catalogue: a category (category 0, named after
    its folder, showing its first template) or a template of category 1, 2, …
    The item owns its tile. */
struct WidgetTemplateItem
{
    WidgetTemplateItem();
    ~WidgetTemplateItem();
    WidgetTemplateItem(WidgetTemplateItem&&) noexcept;
    WidgetTemplateItem& operator=(WidgetTemplateItem&&) noexcept;

    std::size_t category = 0;
    std::string name;
    std::string componentText;
    std::vector<std::string> styleTexts;
    /** Its index in the item list when it was added. */
    std::size_t position = 0;
    std::unique_ptr<WidgetTemplateComponent> tile;
};

} // namespace Corvane::JuceCorvaneLib::Debug
