/*
 * Lays out filter items as tiles, with a square image over the text. The image component is owned
 * by the item as a named child but displayed as a child of the view, so its bounds are in view
 * coordinates and must be set again when the item moves. Updating an item clears images left from
 * other names, then creates or refreshes the one its controller supplies. Placing an item only
 * recomputes the geometry.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledWithImage.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kFilledImageKey = "bg-image";
constexpr int kFilledAllCorners = 0xF;
} // namespace

SmartFilledWithImage::SmartFilledWithImage(const std::string& name, const SmartFilledAttributes& attributes)
    : SmartFilledComponent(name, attributes)
{
}

std::unique_ptr<SmartFilledWithImage> SmartFilledWithImage::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    auto view = std::make_unique<SmartFilledWithImage>(name, ReadSmartFilledAttributes(node, builder));
    view->GetImageAttributes(node, builder);
    view->ApplyTileSettings();
    return view;
}

void SmartFilledWithImage::GetImageAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // The member's current value is passed as the default, so an attribute found in neither the
    // element nor its style keeps what was set before.
    const auto read = [&](std::string_view name, int value) {
        return XMLUtils::GetAttribute<int>(name, &node, style, value, context.GetDoubleConstants(), INT_MAX);
    };
    mImageHorizontalPadding = read("image-horizontal-padding", mImageHorizontalPadding);
    mImageTopPadding = read("image-top-padding", mImageTopPadding);
    mImageCorner = read("image-corner", mImageCorner);
}

void SmartFilledWithImage::ApplyTileSettings()
{
    mArrowKeyNavigation = false;
    mAccessibilityTitleSuffix = mTabHint;
    mFocusResultsAfterClick = true;
}

std::string SmartFilledWithImage::ImageChildName(const std::string& itemName) const
{
    return getName().toStdString() + " image " + itemName;
}

// The height equals the width left between the side paddings, and the item's own height plays no
// part. An item 130 wide at scale 1 with paddings of 15 gets a 100 x 100 image, 15 to the right of
// and 15 below its corner.
juce::Rectangle<int> SmartFilledWithImage::ImageBounds(const EditableButton& item) const
{
    const float horizontal = static_cast<float>(mImageHorizontalPadding) * mScale;
    const float top = static_cast<float>(mImageTopPadding) * mScale;
    const int side = static_cast<int>(static_cast<float>(item.getWidth()) - 2.0f * horizontal);
    return {static_cast<int>(static_cast<float>(item.getX()) + horizontal),
            static_cast<int>(static_cast<float>(item.getY()) + top), side, side};
}

void SmartFilledWithImage::OnItemUpdated(EditableButton& item, const std::string& name, bool, bool matching)
{
    // The text sits under the image.
    const float height = static_cast<float>(item.getHeight());
    // These bounds are relative to the item: at a height of 160 the text area starts at 60 and is
    // 100 high.
    item.GetTextDrawable().SetBounds({0.0f, 0.375f * height, static_cast<float>(item.getWidth()), 0.625f * height});
    item.GetTextDrawable().SetFont(item.GetTextDrawable().GetFont().boldened());

    const std::string childName = ImageChildName(name);
    // The children to drop are collected first, because deleting them inside the loop would change
    // the container being walked.
    std::vector<SmartComponent*> stale;
    for (const NamedChild& child : item.GetNamedChildren())
    {
        if (child.component != nullptr && child.name != childName)
            stale.push_back(child.component.get());
    }
    for (SmartComponent* child : stale)
    {
        child->RemoveListener(this);
        item.DeleteNamedChild(child);
    }

    // This comes after the cleanup, so an item whose new name has no image still loses the one
    // from its old name.
    const std::string imageName = mController != nullptr ? mController->GetItemImage(name) : std::string();
    if (imageName.empty())
        return;
    SmartComponent* image = item.FindChildRecursive(childName, false);
    if (image == nullptr)
    {
        auto made = std::make_unique<SmartComponent>(childName);
        made->setInterceptsMouseClicks(false, false);
        made->SetParent(static_cast<ZDrawable*>(this));
        made->SetDisableColour(item.GetDisabledDrawable().GetTextDrawable().GetInheritedTextColour());
        made->setEnabled(item.isEnabled() && isEnabled());
        made->setBounds(ImageBounds(item));
        if (mImageCorner > 0)
        {
            made->SetBgImageCorners(true);
            made->SetRoundedCorners(kFilledAllCorners);
            made->SetRoundedCornersSize(static_cast<float>(mImageCorner) * mScale);
        }
        item.AddNamedChild(made.release());
        // Ownership has passed to the item, so the image is looked up again and the update stops
        // if the item did not keep it.
        image = item.FindChildRecursive(childName, false);
        if (image == nullptr)
            return;
        image->setVisible(true);
        // JUCE's addChildComponent leaves visibility alone; whether the image shows is settled at
        // the end by the matching flag.
        addChildComponent(image);
    }
    image->SetImage(kFilledImageKey, imageName, true);
    image->setVisible(matching);
}

void SmartFilledWithImage::PlaceItemExtras(std::size_t index)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    const float height = static_cast<float>(item->getHeight());
    // The text area is a fraction of the item's size, so it is worked out again for every
    // placement.
    item->GetTextDrawable().SetBounds({0.0f, 0.375f * height, static_cast<float>(item->getWidth()), 0.625f * height});
    if (SmartComponent* image = item->FindChildRecursive(ImageChildName(item->GetText()), false))
        image->setBounds(ImageBounds(*item));
}

} // namespace Corvane::JuceCorvaneLib
