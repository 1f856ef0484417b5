#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One entry of a combo box's popup in icon mode: a plain widget whose
    text, background and selected flag the box sets; it paints like any
    widget. Lives only while its menu is open. */
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxIconItem(const std::string& name) : SmartComponent(name) {}

    void SetSelected(bool selected) { mSelected = selected; }
    bool IsSelected() const { return mSelected; }

private:
    bool mSelected = false;
};

} // namespace Corvane::JuceCorvaneLib
