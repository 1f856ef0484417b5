/*
 * Drives one parameter from horizontal slides and paints a picture at the touch. A press records
 * its column, a drag turns the distance from that column into a value around 0.5, and a release
 * writes 0.5 back and arms a timer. The press, drag and release flags decide where PictureX puts
 * the picture, and the timer hides it once the strip is idle at the centre.
 */
#include "jucecorvanelib/src/widgets/curves/Ribbon.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kCentre = 0.5f;
constexpr float kCentreTolerance = 0.0001f;
} // namespace

Ribbon::Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
}

std::unique_ptr<Ribbon> Ribbon::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlAttribute* image = XMLUtils::FindAttribute("image", &node, nullptr);
    if (image == nullptr)
        CORVANE_THROW("Attribute (image) required not defined");
    const std::string file = context.ExpandConstants(XMLUtils::ValueOf(*image));
    // The first id of a list wins over the single parameter index.
    const int id = !params.paramIndices.empty() ? params.paramIndices.front() : params.paramIndex;
    auto ribbon = std::make_unique<Ribbon>(name, &builder, id);
    if (!file.empty() && !ribbon->SetImage("image", file, true))
        CORVANE_THROW("Can't find image " + file + " for ribbon " + name);
    return ribbon;
}

float Ribbon::Value() const
{
    return GetParameterControllerAt(0).GetValue();
}

int Ribbon::PictureWidth() const
{
    const juce::Image image = GetImage("image");
    return image.isValid() ? image.getWidth() : 0;
}

float Ribbon::Travel() const
{
    // A one-pixel strip has no travel; keep the divisions defined.
    return static_cast<float>(std::max(getWidth() - 1, 1));
}

void Ribbon::mouseDown(const juce::MouseEvent& e)
{
    GetParameterControllerAt(0).BeginEdit();
    mPictureVisible = true;
    mPressed = true;
    const float w = static_cast<float>(getWidth());
    mPressX = juce::roundToInt(e.mouseDownPosition.x);
    // Presses within 2 % of an edge snap to it: in a width of 200, x = 4 becomes 0 and x = 196
    // becomes 200.
    if (static_cast<float>(mPressX) <= w * 0.02f)
        mPressX = 0;
    else if (static_cast<float>(mPressX) >= w - w * 0.02f)
        mPressX = getWidth();
    Repaint();
}

void Ribbon::mouseDrag(const juce::MouseEvent& e)
{
    mDragging = true;
    const float x = std::clamp(e.position.x, 0.0f, static_cast<float>(std::max(getWidth() - 1, 0)));
    mDragPictureX = static_cast<int>(x - x / Travel() * static_cast<float>(PictureWidth()));
    // Half the full range per strip length: in a width of 201, sliding from 100 to 150 gives 0.5 +
    // 50 / 400 = 0.625. A press at the left edge can reach 1.0, one in the middle at most 0.75.
    const float value = kCentre + (x - static_cast<float>(mPressX)) / (2.0f * Travel());
    SetValueOnActive(std::clamp(value, 0.0f, 1.0f), true);
}

void Ribbon::mouseUp(const juce::MouseEvent&)
{
    // The flags are cleared before the centre value is written, so an update caused by that write
    // finds the strip idle. EndEdit follows the write and keeps the return to 0.5 inside the edit
    // that mouseDown began.
    mDragging = false;
    mPressed = false;
    mReleased = true;
    Repaint();
    SetValueOnActive(kCentre, false);
    GetParameterControllerAt(0).EndEdit();
    startTimer(kHideDelayMs);
}

void Ribbon::UpdateViewFromModel(int)
{
    mPictureVisible = true;
    mReleased = false;
    if (!mDragging && !mPressed && std::abs(Value() - kCentre) < kCentreTolerance)
    {
        startTimer(kHideDelayMs);
        return;
    }
    Repaint();
}

void Ribbon::timerCallback()
{
    stopTimer();
    // The strip may have been pressed or moved off centre during the delay; the picture then
    // stays.
    if (mPressed || std::abs(Value() - kCentre) >= kCentreTolerance)
        return;
    mPictureVisible = false;
    mPressX = -1;
    Repaint();
}

// Shifts the picture left in proportion to its place, so it ends flush at both edges. In a width
// of 201 with a picture 40 wide, a value of 0.5 gives 100 - 20 = 80 and 1.0 gives 160.
int Ribbon::PictureX() const
{
    const float pictureWidth = static_cast<float>(PictureWidth());
    if (mDragging)
        return mDragPictureX;
    if (mPressed || mReleased)
    {
        const float f = std::clamp(static_cast<float>(mPressX), 0.0f, static_cast<float>(std::max(getWidth() - 1, 0)));
        return static_cast<int>(f - f / Travel() * pictureWidth);
    }
    const float v = Value();
    return static_cast<int>(static_cast<float>(getWidth() - 1) * v - pictureWidth * v);
}

void Ribbon::Draw(juce::Graphics& g)
{
    const juce::Image image = GetImage("image");
    if (!mPictureVisible || !image.isValid())
        return;
    const int h = getHeight();
    g.drawImage(image, PictureX(), 0, h, h, 0, 0, image.getWidth(), image.getHeight());
}

} // namespace Corvane::JuceCorvaneLib
