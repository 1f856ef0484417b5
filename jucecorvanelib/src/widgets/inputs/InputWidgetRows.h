#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** The second element name of the text box, known only by its hash. */
inline constexpr std::uint64_t kTextBoxAliasHash = 17578935136698837744ull;

/** Adds the rows of the input widgets: "combobox", "textbox", "textfield",
    "codebox", "file_navigator", "webbrowser" and "filedroptarget". */
void RegisterInputWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib
