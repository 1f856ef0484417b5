// The organ wave drawer: reading its element, building the sliders from
// the strip, their perspective placement, strokes with the Ctrl lock and
// the resets.
#include "jucecorvanelib/src/widgets/paramEditors/OrganWaveDrawer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Shows a bank of parameters as sliders that are set by stroking the mouse across them. Create
// collects the parameters, and UpdateAfterChildrenLoading builds the sliders and fixes their
// origins at the width of that moment. Later sizes are reached by a transform, so Place and
// NearestSlider both work in units of that reference width. The mouse handlers pass through
// Stroke, which opens an edit on the parameters at the press, and EndStroke closes it however the
// stroke ends.
constexpr float kPerspective = 0.015f;
// Share of the width over which the origins are spread: at a width of 1000 with 10 sliders they
// lie 98 apart, from 0 to 882.
constexpr double kSpread = 0.98;

const XmlAttribute& Required(const XmlNode& node, const char* key)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(key, &node, nullptr);
    if (attribute == nullptr)
        CORVANE_THROW("Attribute (" + std::string(key) + ") required not defined");
    return *attribute;
}
} // namespace

std::unique_ptr<OrganWaveDrawer> OrganWaveDrawer::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const std::string image(XMLUtils::ValueOf(Required(node, "image")));
    // One slider per parameter.
    const int count =
        XMLUtils::ReadAttributeInRange<int>(Required(node, "nb-sliders"), context.GetDoubleConstants(), INT_MIN,
                                            DeclarativeUI::ParametersAttributes::MaxParamCount(context));
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // A single parameter may arrive as paramIndex with an empty list; it is turned into a list of
    // one.
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    auto drawer = std::make_unique<OrganWaveDrawer>(name, &builder, ids, count, image);
    drawer->InitMidiAssignables(builder.GetMidiConfigManager(), drawer.get());
    return drawer;
}

OrganWaveDrawer::OrganWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds, int sliderCount, std::string image)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mIds(paramIds),
      mCount(std::max(sliderCount, 0)),
      // No slider at all is shown and edited like a bank of the wrong size.
      mUnbound(static_cast<int>(paramIds.size()) != sliderCount || sliderCount < 1),
      mImage(std::move(image))
{
    // When the counts differ, for example 9 sliders for 8 parameters, the bank is not refused: the
    // ids become plain numbers from 0, Place rests the sliders at half height, and
    // UpdateViewFromModel ignores changes.
    if (mUnbound)
    {
        mIds.resize(static_cast<std::size_t>(mCount));
        std::iota(mIds.begin(), mIds.end(), 0);
    }
}

OrganWaveDrawer::~OrganWaveDrawer()
{
    // A drawer destroyed in mid-stroke still closes the edits it opened.
    EndStroke();
}

DeclarativeUI::SmartComponent* OrganWaveDrawer::GetSlider(int index) const
{
    return index >= 0 && index < static_cast<int>(mSliders.size()) ? mSliders[static_cast<std::size_t>(index)]
                                                                    : nullptr;
}

void OrganWaveDrawer::UpdateAfterChildrenLoading()
{
    // All origins and slider positions are expressed at this width, so it must be taken before the
    // loop.
    mReferenceWidth = getWidth();
    const std::string name = getName().toStdString();
    for (int i = 1; i <= mCount; ++i)
    {
        auto slider = std::make_unique<SmartComponent>(name + "Slider" + std::to_string(i));
        // Image entries count from 1, whereas the indices in mSliders and mOrigins count from 0.
        const std::string entry = mImage + "[" + std::to_string(i) + "]";
        if (!slider->SetImage("bg-image", entry, true) || !slider->GetImage("bg-image").isValid())
            CORVANE_THROW("Can't find image " + entry + " for organ-wavedrawer " + name);
        slider->SizeToImage("bg-image");
        // Presses must reach the drawer itself, as a stroke runs across several sliders.
        slider->setInterceptsMouseClicks(false, false);
        SmartComponent* added = slider.release();
        AddNamedChild(added);
        addAndMakeVisible(added);
        mSliders.push_back(added);
        mOrigins.push_back(static_cast<int>(
            std::lround(static_cast<double>(mReferenceWidth) * kSpread * (i - 1) / static_cast<double>(mCount))));
    }
    // Set before the call below, which would otherwise return without placing anything.
    mBuilt = true;
    UpdateChildrenBounds();
}

void OrganWaveDrawer::UpdateChildrenBounds()
{
    if (!mBuilt || mReferenceWidth <= 0)
        return;
    const float scale = static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth);
    for (std::size_t i = 0; i < mSliders.size(); ++i)
    {
        // The transform resizes slider and position together: 1500 pixels against a reference of
        // 1000 scale by 1.5.
        mSliders[i]->setTransform(juce::AffineTransform::scale(scale));
        Place(static_cast<int>(i));
    }
}

void OrganWaveDrawer::Place(int index)
{
    SmartComponent* slider = GetSlider(index);
    if (slider == nullptr || getWidth() <= 0)
        return;
    const float v = mUnbound ? 0.5f : GetParameterControllerAt(static_cast<std::size_t>(index)).GetValue();
    const float e = 1.0f - v;
    const float origin = static_cast<float>(mOrigins[static_cast<std::size_t>(index)]);
    // The lower a slider stands, the further right it moves, in proportion to its origin: an
    // origin of 500 is 500 at the top and 507 at the bottom. NearestSlider repeats this formula.
    const int x = static_cast<int>((1.0f + kPerspective * e) * origin);
    // The height is converted back to reference units, because the transform will scale it again:
    // 300 pixels at a scale of 1.5 count as 200. A slider 50 high at value 0.5 then sits at y =
    // 75.
    const float height = static_cast<float>(getHeight()) * static_cast<float>(mReferenceWidth) /
                         static_cast<float>(getWidth());
    const int y = static_cast<int>((height - static_cast<float>(slider->getHeight())) * e);
    slider->setBounds(x, y, slider->getWidth(), slider->getHeight());
}

void OrganWaveDrawer::UpdateViewFromModel(int paramId)
{
    if (mUnbound)
        return;
    // Goes on after a match, so a parameter bound to several sliders moves them all.
    for (std::size_t i = 0; i < mIds.size(); ++i)
        if (mIds[i] == paramId)
            Place(static_cast<int>(i));
}

int OrganWaveDrawer::NearestSlider(juce::Point<float> mouse) const
{
    if (mOrigins.empty() || getWidth() <= 0 || getHeight() <= 0)
        return 0;
    // Applies the shift of Place at the mouse's height, so the same x can pick different sliders.
    // With origins 98 and 196, x = 148 is nearer to the second at the top (50 against 48), but to
    // the first at the bottom (49 against 50). A tie keeps the lower index.
    const float lift = mouse.y / static_cast<float>(getHeight()) * kPerspective + 1.0f;
    const float m = mouse.x / (static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth));
    int best = 0;
    float distance = std::abs(m - static_cast<float>(static_cast<int>(lift * static_cast<float>(mOrigins[0]))));
    for (std::size_t k = 1; k < mOrigins.size(); ++k)
    {
        const float d = std::abs(m - static_cast<float>(static_cast<int>(lift * static_cast<float>(mOrigins[k]))));
        if (d < distance)
        {
            distance = d;
            best = static_cast<int>(k);
        }
    }
    return std::clamp(best, 0, mCount - 1);
}

void OrganWaveDrawer::Stroke(const juce::MouseEvent& e, bool press)
{
    const float v = 1.0f - std::clamp(e.position.y / static_cast<float>(getHeight()), 0.0f, 1.0f);
    const bool ctrl = e.mods.isCtrlDown();
    int target = 0;
    // Ctrl locks the stroke to the slider first touched with it held. Releasing the mouse does not
    // clear the lock; the next press or drag without Ctrl does.
    if (mLocked < 0 || mLocked >= mCount)
    {
        target = NearestSlider(e.position);
        if (ctrl)
            mLocked = target;
    }
    else if (ctrl)
        target = mLocked;
    else
    {
        mLocked = -1;
        target = NearestSlider(e.position);
    }
    if (press)
    {
        // A stroke cut off without its release ends before the new one.
        EndStroke();
        // The edit is opened on every parameter, as the stroke may cross any of them before it
        // ends, and ahead of the first value written below.
        for (std::size_t i = 0; i < GetParamCount(); ++i)
            GetParameterControllerAt(i).BeginEdit();
        mStroking = true;
    }
    GetParameterControllerAt(static_cast<std::size_t>(target)).OnGuiValueChanged(v, true);
}

void OrganWaveDrawer::mouseDown(const juce::MouseEvent& e)
{
    if (!IgnoresMouse())
        Stroke(e, true);
}

void OrganWaveDrawer::mouseDrag(const juce::MouseEvent& e)
{
    // Once a stroke has been ended early, further drags write nothing until a new press.
    if (!IgnoresMouse() && mStroking)
        Stroke(e, false);
}

void OrganWaveDrawer::mouseUp(const juce::MouseEvent&)
{
    // Does not ask IgnoresMouse, so a stroke already begun is closed even if the mouse has been
    // ignored since.
    EndStroke();
}

void OrganWaveDrawer::EndStroke()
{
    if (!mStroking)
        return;
    // The flag makes repeated calls harmless: a release after the drawer was hidden does not close
    // the edits twice.
    mStroking = false;
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        GetParameterControllerAt(i).EndEdit();
}

void OrganWaveDrawer::NotifyVisibilityChanged(bool showing)
{
    // A hidden drawer may not receive the release, so the stroke ends here.
    if (!showing)
        EndStroke();
    SmartComponent::NotifyVisibilityChanged(showing);
}

void OrganWaveDrawer::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (IgnoresMouse())
        return;
    // Shift resets the whole bank; otherwise the slider nearest the mouse is reset, whatever the
    // Ctrl lock holds.
    if (e.mods.isShiftDown())
    {
        for (std::size_t i = 0; i < GetParamCount(); ++i)
        {
            IParameterController& c = GetParameterControllerAt(i);
            c.OnGuiValueChanged(c.GetDefaultValue(), true);
        }
        return;
    }
    IParameterController& c = GetParameterControllerAt(static_cast<std::size_t>(NearestSlider(e.position)));
    c.OnGuiValueChanged(c.GetDefaultValue(), true);
}

} // namespace Corvane::JuceCorvaneLib
