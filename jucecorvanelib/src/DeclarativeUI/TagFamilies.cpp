/*
 * Collects functions that add rows to the widget and action factories, plus the default makers.
 * Row functions may arrive before or after their factory: early ones wait in a list until Fill
 * runs them, later ones run at once on the remembered factory. The state sits in function-local
 * statics, so it exists even when another unit adds rows during static initialisation.
 */
#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"

#include <algorithm>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** The rows of one factory: those waiting for it, then the factory itself
    once made. */
template <typename Creator>
struct FamilyRows
{
    using Rows = void (*)(TagRegistry<Creator>& registry);

    void Add(Rows rows)
    {
        // Compares function addresses, so a repeated add cannot register the same tags twice.
        if (std::find(added.begin(), added.end(), rows) != added.end())
            return;
        added.push_back(rows);
        // The registry refuses rows once frozen, so late additions must come before the first
        // build.
        if (factory != nullptr)
            rows(*factory);
    }

    void Fill(TagRegistry<Creator>& made)
    {
        // Kept as a plain pointer, so the factory must outlive later Add calls.
        factory = &made;
        // Row functions must not add rows here, since growing the vector would invalidate the
        // loop.
        for (const Rows rows : added)
            rows(made);
    }

    std::vector<Rows> added;
    TagRegistry<Creator>* factory = nullptr;
};

FamilyRows<WidgetCreator>& WidgetFamilies()
{
    static FamilyRows<WidgetCreator> families;
    return families;
}

FamilyRows<ActionCreator>& ActionFamilies()
{
    static FamilyRows<ActionCreator> families;
    return families;
}

SharedComponentCreators& Defaults()
{
    static SharedComponentCreators defaults;
    return defaults;
}

UIBuilder::SliderCreator& SliderSlot()
{
    static UIBuilder::SliderCreator maker;
    return maker;
}
} // namespace

void TagFamilies::AddWidgetRows(WidgetRows rows)
{
    WidgetFamilies().Add(rows);
}

void TagFamilies::AddActionRows(ActionRows rows)
{
    ActionFamilies().Add(rows);
}

void TagFamilies::AddSharedMakers(SharedMakers makers)
{
    static std::vector<SharedMakers> added;
    if (std::find(added.begin(), added.end(), makers) != added.end())
        return;
    added.push_back(makers);
    // Runs at once, so a later maker can overwrite a default set earlier.
    makers(Defaults());
}

void TagFamilies::SetSliderMaker(UIBuilder::SliderCreator maker)
{
    // Replaces any earlier maker; the last one set wins.
    SliderSlot() = std::move(maker);
}

void TagFamilies::FillWidgetFactory(TagRegistry<WidgetCreator>& factory)
{
    WidgetFamilies().Fill(factory);
}

void TagFamilies::FillActionFactory(TagRegistry<ActionCreator>& factory)
{
    ActionFamilies().Fill(factory);
}

const SharedComponentCreators& TagFamilies::SharedDefaults()
{
    return Defaults();
}

const UIBuilder::SliderCreator& TagFamilies::SliderMaker()
{
    return SliderSlot();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
