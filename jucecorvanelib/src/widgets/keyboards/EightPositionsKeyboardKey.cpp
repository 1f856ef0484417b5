/*
 * Draws one part of a piano key from an image chosen by its own pressed state and that of two keys
 * to its left, and sends a press velocity to its parameter. The neighbour flags are merely stored
 * by their setters, so UpdatePosition has to follow them to recompute the index, load the matching
 * image and repaint. The same image decides through its alpha channel which clicks count.
 */
#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboardKey.h"

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The search resumes after the inserted text, so a size value that itself contained the
// placeholder would not loop forever.
std::string WithSizeFolder(std::string path)
{
    const std::string placeholder = CorvaneImageManager::kSizePlaceholder;
    const std::string& size = CorvaneImageManager::GetInstance().GetSizeValue();
    for (std::size_t at = path.find(placeholder); at != std::string::npos; at = path.find(placeholder, at + size.size()))
        path.replace(at, placeholder.size(), size);
    return path;
}
} // namespace

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& name, int note,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     int paramId)
    : ButtonControlled(name, true, generator, paramId), mNote(note)
{
    if (GetParameterControllerAt(0).IsDiscrete())
        CORVANE_THROW("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
                      "the keys inactive due to a velocity < 0.5");
    SetClickOnMouseDown(true);
}

bool EightPositionsKeyboardKey::IsBlack() const
{
    return IKeyboard::IsBlackNote(mNote);
}

int EightPositionsKeyboardKey::ComputePosition() const
{
    // Pressed, with the white key to its left also pressed, gives 1 + 4 = 5.
    return (GetToggleState() ? 1 : 0) + (mLeftBlackPressed ? 2 : 0) + (mLeftWhitePressed ? 4 : 0);
}

void EightPositionsKeyboardKey::UpdatePosition()
{
    const int position = ComputePosition();
    // mPosition starts at 0, so without the image check a key at rest would never load its first
    // picture.
    if (position == mPosition && mImage.isValid())
        return;
    mPosition = position;
    LoadPositionImage();
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(int position) const
{
    // The limit is the number of paths added so far, not kPositions.
    if (position < 0 || static_cast<std::size_t>(position) >= mPositionPaths.size())
    {
        CLOG("internal", CLog::kError,
             "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths size : ",
             mPositionPaths.size(), " , position : ", position);
        return {};
    }
    const std::string& path = mPositionPaths[static_cast<std::size_t>(position)];
    if (path.empty())
        CLOG("internal", CLog::kError, "[EightPositionsKeyboard] Position path is an empty string");
    return WithSizeFolder(path);
}

void EightPositionsKeyboardKey::LoadPositionImage()
{
    const std::string path = GetKeyPositionImagePath(mPosition);
    // An empty path leaves an invalid image: Draw then paints nothing and hitTest falls back to
    // the background colour.
    mImage = path.empty() ? juce::Image() : CorvaneImageManager::GetInstance().LoadImage(path);
    repaint();
}

void EightPositionsKeyboardKey::SetVelocity(int velocity)
{
    const float value = static_cast<float>(velocity) / 127.0f;
    CLOG("gui_event", CLog::kNotice, "EightPositionsKeyboard key clicked, param:", GetParamName(-1),
         " velocity:", value);
    IParameterController& controller = GetParameterControllerAt(0);
    controller.BeginEdit();
    SetValueOnActive(value, true);
    controller.EndEdit();
}

// The keyboard plays the notes: a part never switches on its own.
void EightPositionsKeyboardKey::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
}

void EightPositionsKeyboardKey::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
}

bool EightPositionsKeyboardKey::hitTest(int x, int y)
{
    CLOG("gui_event", CLog::kNotice, "Down  on component ", getName().toStdString());
    if (!mImage.isValid())
        return GetBackground().GetInheritedColour().getAlpha() != 0;
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    // Scales component coordinates to image pixels: a 40-pixel-wide image in a 20-pixel-wide key
    // maps x = 5 to pixel 10.
    const int px = static_cast<int>(static_cast<double>(mImage.getWidth()) / getWidth() * x);
    const int py = static_cast<int>(static_cast<double>(mImage.getHeight()) / getHeight() * y);
    if (px < 0 || py < 0 || px >= mImage.getWidth() || py >= mImage.getHeight())
        return false;
    // Nearly transparent pixels refuse the hit, so a click there can reach an overlapping key
    // behind this one.
    return mImage.getPixelAt(px, py).getAlpha() >= 64;
}

void EightPositionsKeyboardKey::Draw(juce::Graphics& g)
{
    if (mImage.isValid())
        g.drawImage(mImage, getLocalBounds().toFloat());
}

} // namespace Corvane::JuceCorvaneLib
