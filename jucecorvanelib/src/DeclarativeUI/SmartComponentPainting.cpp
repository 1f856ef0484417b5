// SmartComponent: painting from the drawables, images and effects, the
// painting hooks (painting bounds, clip path, buffered image), the repaint
// handler, text changes and the image table.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"

#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr const char* kNoImage = "NO_IMAGE";
const juce::Colour kUnsetColour(0x00FFFFFFu);

CorvaneImageManager& Images()
{
    return CorvaneImageManager::GetInstance();
}

SmartComponent* NearestSmartAncestor(const juce::Component& component)
{
    for (juce::Component* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    return nullptr;
}

bool IsSvgName(const std::string& file)
{
    return file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
}

bool HasRoundedCorners(const ZDrawable& d)
{
    return d.GetInheritedRoundedCorners() != 0 && d.GetInheritedRoundedCornersSize() > 0.0f;
}
} // namespace

// -- Painting hooks ---------------------------------------------------------------------

bool SmartComponent::IsDrawnFromBuffer() const
{
    return mBufferToImage || mParentBuffered;
}

juce::Rectangle<int> SmartComponent::GetPaintBounds() const
{
    juce::Rectangle<int> area = getBounds();
    if (mPaintArea[2] > 0 && mPaintArea[3] > 0)
    {
        const double w = getWidth();
        const double h = getHeight();
        area = {getX() + static_cast<int>(w * mPaintArea[0]), getY() + static_cast<int>(h * mPaintArea[1]),
                static_cast<int>(mPaintArea[2] * w), static_cast<int>(mPaintArea[3] * h)};
    }
    if (mFXStack == nullptr)
        return area;
    juce::Rectangle<int> effects;
    for (const auto& effect : mFXStack->GetEffects())
    {
        const juce::Rectangle<int> painted = effect->GetPaintBounds();
        if (painted.getWidth() < 1 || painted.getHeight() < 1)
            continue;
        effects = effects.isEmpty() ? painted : effects.getUnion(painted);
    }
    if (effects.isEmpty())
        return area;
    return area.isEmpty() ? effects : effects.getUnion(area);
}

void SmartComponent::Repaint()
{
    MessageThreadRule::Check("SmartComponent::Repaint");
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
    {
        repaint();
        return;
    }
    const juce::Rectangle<int> painted = GetPaintBounds();
    if (painted == getBounds())
        repaint();
    else
        parent->repaint(painted);
}

std::optional<juce::Path> SmartComponent::GetClipPath() const
{
    if (!mClipChildren)
        return std::nullopt;
    const ZDrawable& d = GetCurrentDrawable();
    return mClipInsideBorders ? d.GetBackgroundShape().ToPath() : d.GetShape().ToPath();
}

void SmartComponent::ClipToAncestors(juce::Graphics& g) const
{
    // The toolkit clips children to their bounds only; a parent's shape
    // reaches its descendants here.
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        const auto* smart = dynamic_cast<const SmartComponent*>(parent);
        if (smart == nullptr)
            continue;
        if (std::optional<juce::Path> path = smart->GetClipPath())
        {
            const juce::Point<int> offset = getLocalPoint(parent, juce::Point<int>());
            path->applyTransform(juce::AffineTransform::translation(offset.toFloat()));
            g.reduceClipRegion(*path);
        }
    }
}

void SmartComponent::PaintChildrenOuterEffects(juce::Graphics& g)
{
    // Shadows of children reach outside them, where the toolkit does not let
    // the child paint: the parent paints that part, below the children.
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart == nullptr || !smart->isVisible() || smart->mFXStack == nullptr || smart->IsDrawnFromBuffer())
            continue;
        const juce::Rectangle<int> bounds = smart->getBounds();
        const juce::Rectangle<int> painted = smart->GetPaintBounds();
        if (bounds.contains(painted))
            continue;
        juce::Graphics::ScopedSaveState state(g);
        g.excludeClipRegion(bounds);
        g.setOrigin(bounds.getPosition());
        smart->mFXStack->Paint(g, FXLayer::BelowContent, painted - bounds.getPosition());
    }
}

bool SmartComponent::ExcludeRegion(juce::Graphics& g) const
{
    if (!(mExcludedRegion[2] > 0.0f && mExcludedRegion[3] > 0.0f))
        return false;
    g.saveState();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.excludeClipRegion({static_cast<int>(w * mExcludedRegion[0]), static_cast<int>(h * mExcludedRegion[1]),
                         static_cast<int>(w * mExcludedRegion[2]), static_cast<int>(h * mExcludedRegion[3])});
    return true;
}

void SmartComponent::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState outer(g);
    ClipToAncestors(g);
    const juce::Rectangle<int> local = GetPaintBounds() - getPosition();
    const bool exclude = ExcludeRegion(g);
    if (const SmartComponent* ancestor = NearestSmartAncestor(*this))
        mParentBuffered = ancestor->IsDrawnFromBuffer();
    if (mBufferToImage)
    {
        if (mBufferImage.isValid())
            g.drawImage(mBufferImage, getLocalBounds().toFloat());
    }
    else if (!mParentBuffered)
    {
        mBufferImage = juce::Image();
        if (mFXStack != nullptr)
            mFXStack->Paint(g, FXLayer::BelowContent, local);
        PreDraw(g);
        Draw(g);
        if (mFXStack != nullptr)
            mFXStack->Paint(g, FXLayer::AboveContent, local);
    }
    if (exclude)
        g.restoreState();
    if (!mBufferToImage && !mParentBuffered)
    {
        if (const std::optional<juce::Path> clip = GetClipPath())
            g.reduceClipRegion(*clip);
        PaintChildrenOuterEffects(g);
    }
}

void SmartComponent::paintOverChildren(juce::Graphics& g)
{
    if (mBufferToImage)
        return;
    juce::Graphics::ScopedSaveState outer(g);
    ClipToAncestors(g);
    const bool exclude = ExcludeRegion(g);
    if (!mParentBuffered)
        DrawBorder(g);
    if (exclude)
        g.restoreState();
    if (mFXStack != nullptr && !mParentBuffered)
        mFXStack->Paint(g, FXLayer::AboveChildren, GetPaintBounds() - getPosition());
    // The toolkit composes the painted components over the OpenGL pass,
    // which would hide the overlay the pass draws (a panel's darkening).
    if (mOpenGLOverlayColour.getAlpha() != 0)
        g.fillAll(mOpenGLOverlayColour);
}

void SmartComponent::Draw(juce::Graphics& g)
{
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (mSnapshotImage.isValid())
    {
        g.drawImage(mSnapshotImage, bounds);
        return;
    }
    ZDrawable& d = GetCurrentDrawable();
    d.DrawBackground(g);

    const float s = GetScale();
    const float mx = 2.0f * s * mBgImageMarginX;
    const float my = 2.0f * s * mBgImageMarginY;
    const juce::Rectangle<float> imageArea(mx, my, std::max(bounds.getWidth() - 2.0f * mx, 0.0f),
                                           std::max(bounds.getHeight() - 2.0f * my, 0.0f));
    const std::string file = GetImageName(GetCurrentBackgroundImageKey());
    if (IsSvgName(file))
    {
        const juce::Colour colour = d.GetTextDrawable().GetInheritedTextColour();
        g.setColour(colour);
        if (juce::Drawable* svg = mTintedSvgs.Get(file, colour))
            svg->drawWithin(g, imageArea, juce::RectanglePlacement::centred, 1.0f);
    }
    else if (const juce::Image image = GetImage(GetCurrentBackgroundImageKey()); image.isValid())
    {
        juce::Graphics::ScopedSaveState state(g);
        if (mBgImageCorners && HasRoundedCorners(d))
            g.reduceClipRegion(d.GetShape().ToPath());
        g.drawImage(image, imageArea, juce::RectanglePlacement::stretchToFit);
    }
    if (mBgNoise)
    {
        const juce::Image noise = GetImage("bg-noise-texture");
        if (noise.isValid())
        {
            juce::Graphics::ScopedSaveState state(g);
            if (HasRoundedCorners(d))
                g.reduceClipRegion(d.GetShape().ToPath());
            g.setTiledImageFill(noise, 0, 0, mBgNoiseAlpha);
            g.fillRect(getLocalBounds());
        }
    }
    d.DrawBorder(g);
    if ((mDebugFlags & 1u) != 0 && getName() != "RootWindow")
    {
        g.drawRect(getLocalBounds(), 1);
        g.drawText(getName(), getLocalBounds(), juce::Justification::centred, false);
    }
    d.DrawText(g);
    for (IDrawable* extra : mAdditionalDrawables)
        extra->Draw(g);
    d.DrawForeground(g);
}

std::string SmartComponent::GetCurrentBackgroundImageKey() const
{
    if (IsDisabled() && HasImage("disable-bg-image"))
        return "disable-bg-image";
    if (IsHovered() && HasImage("bg-image-hover"))
        return "bg-image-hover";
    return "bg-image";
}

void SmartComponent::DrawDisabledOverlay(juce::Graphics& g)
{
    if (IsDisabled() && mDisableColour != kUnsetColour)
        FillShapeWithColour(g, mDisableColour);
}

void SmartComponent::DrawBorder(juce::Graphics& g)
{
    if (mHighlighted)
    {
        const juce::Path shape = GetShape().ToPath();
        g.setColour(juce::Colour(0x33FF0000u));
        g.fillPath(shape);
        g.setColour(juce::Colour(0xFFFF0000u));
        g.strokePath(shape, juce::PathStrokeType(3.0f));
    }
    if (mOutlined)
    {
        const juce::Colour background = GetBackground().GetInheritedColour();
        const juce::Colour stroke = background.getAlpha() != 0 ? background.contrasting(1.0f)
                                                               : juce::Colour(0xFFFFFF00u);
        g.setColour(stroke);
        g.strokePath(GetShape().ToPath(), juce::PathStrokeType(3.0f));
    }
}

// -- Text and repaint handler ---------------------------------------------------------------

void SmartComponent::SetText(const std::string& text)
{
    if (text == GetText())
        return;
    ZDrawable::SetText(text);
    const std::string current = GetText();
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kTextChanged, current);
    EmitBase(kTextChangedVoid);
    if (self == nullptr)
        return;
    if (mFitHeightToText && GetTextDrawable().GetInheritedLayoutMode() == TextDrawable::kMultiLine)
        FitHeightToText(current, 0);
    else if (mFitWidthToText)
        FitWidthToText();
    Repaint();
}

void SmartComponent::RequestRepaint(IDrawable& drawable)
{
    ZDrawable& current = GetCurrentDrawable();
    const bool shown = &drawable == static_cast<IDrawable*>(&current) ||
                       &drawable == static_cast<IDrawable*>(&current.GetBackground()) ||
                       &drawable == static_cast<IDrawable*>(&current.GetBorder()) ||
                       &drawable == static_cast<IDrawable*>(&current.GetTextDrawable()) ||
                       &drawable == static_cast<IDrawable*>(&current.GetForeground()) ||
                       std::find(mAdditionalDrawables.begin(), mAdditionalDrawables.end(), &drawable) !=
                           mAdditionalDrawables.end();
    if (!shown)
        return;
    repaint(drawable.GetDrawingBounds().getSmallestIntegerContainer());
}

// -- Image table -----------------------------------------------------------------------------

bool SmartComponent::SetImage(const std::string& key, const std::string& name, bool preload)
{
    if (name.empty())
        return false;
    if (name == kNoImage)
    {
        mImages[key] = kNoImage;
        return true;
    }
    std::string file;
    if (!Images().FindImageFile(name, file, false, true))
        return false;
    if (preload && !Images().GetCachedImage(file).isValid())
        Images().ReloadImage(file);
    mImages[key] = file;
    return true;
}

bool SmartComponent::SetImageFromFile(const std::string& key, const std::string& name)
{
    if (name.empty())
        return false;
    std::string file;
    if (!Images().FindImageFile(name, file, false, true))
        return false;
    Images().ReloadImage(file);
    mImages[key] = file;
    return true;
}

std::string SmartComponent::GetImageName(const std::string& key) const
{
    const auto found = mImages.find(key);
    return found == mImages.end() ? std::string() : found->second;
}

juce::Image SmartComponent::GetImage(const std::string& key) const
{
    const std::string file = GetImageName(key);
    if (file.empty() || file == kNoImage)
        return {};
    const juce::Image& cached = Images().GetCachedImage(file);
    if (cached.isValid())
        return cached;
    Images().PreloadImage(file);
    return Images().GetCachedImage(file);
}

bool SmartComponent::GetImageSize(const std::string& key, int& width, int& height) const
{
    const std::string file = GetImageName(key);
    if (file.empty() || file == kNoImage)
        return false;
    return Images().GetImageSize(file, width, height, true);
}

bool SmartComponent::GetImageStripInfo(const std::string& key, std::uint32_t frame, int& width, int& height) const
{
    const std::string file = GetImageName(key);
    if (file.empty() || file == kNoImage)
        return false;
    return Images().GetStripFrameSize(file, frame, width, height);
}

juce::Image SmartComponent::GetStripImage(const std::string& key, std::uint32_t index) const
{
    const std::string file = GetImageName(key);
    if (file.empty() || file == kNoImage)
        return {};
    return Images().GetImageFromStrip(file, index);
}

bool SmartComponent::SetBackgroundAndHoverImages(const std::string& name)
{
    if (!SetImage("bg-image", name, true))
        return false;
    return SetImage("bg-image-hover", name, true);
}

// -- Buffered image -------------------------------------------------------------------------

void SmartComponent::RefreshBufferedImages()
{
    if (mBufferToImage && mBufferNeedsRefresh)
    {
        mBufferToImage = false;
        mBufferImage = CreateBufferedImage();
        mBufferToImage = true;
        mBufferNeedsRefresh = false;
        return;
    }
    for (juce::Component* child : getChildren())
    {
        if (!child->isVisible())
            continue;
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->RefreshBufferedImages();
        else
            for (juce::Component* grandChild : child->getChildren())
                if (auto* smartGrandChild = dynamic_cast<SmartComponent*>(grandChild);
                    smartGrandChild != nullptr && grandChild->isVisible())
                    smartGrandChild->RefreshBufferedImages();
    }
}

juce::Image SmartComponent::CreateBufferedImage()
{
    const juce::Point<int> position = getParentComponent() != nullptr || isOnDesktop() ? getScreenPosition()
                                                                                        : getPosition();
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(position, false);
    if (display == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return {};
    const float scale = static_cast<float>(display->scale);
    juce::Image image(juce::Image::ARGB, std::max(1, juce::roundToInt(static_cast<float>(getWidth()) * scale)),
                      std::max(1, juce::roundToInt(static_cast<float>(getHeight()) * scale)), true);
    // The software paint only: OpenGL layers are drawn by the render
    // callback on the context's thread (RenderOpenGLHierarchy), never here.
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    paintEntireComponent(g, true);
    return image;
}

void SmartComponent::TriggerOpenGLRepaint()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr || !isShowing())
        return;
    // Paced by the view's frame clock: the frames animations ask for come
    // at most once a frame period.
    if (juce::MessageManager::existsAndIsCurrentThread())
        if (FrameClock* clock = FrameClock::Find(*this))
        {
            clock->RequestOpenGLFrame();
            return;
        }
    state->WakeCachedImageWorker();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
