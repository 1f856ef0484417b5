/*
 * Shows filter items as pictures, reading an item's name as an image path. An item update checks
 * the path, loads the picture under one image key and fits the item's width to it. Placing an item
 * repeats only the fit, because the width is derived from the item's current height. Both routes
 * pass the same file check, so a name outside the shared folder neither loads a picture nor sizes
 * an item.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledIcon.h"

#include "basictools/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kImageKey = "bg-image";
}

std::unique_ptr<SmartFilledIcon> SmartFilledIcon::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<SmartFilledIcon>(name, ReadSmartFilledAttributes(node, builder));
}

bool SmartFilledIcon::IsIconFile(const std::string& name)
{
    namespace fs = std::filesystem;
    try
    {
        std::error_code error;
        const fs::path file = fs::weakly_canonical(fs::u8path(name), error);
        if (error || !fs::is_regular_file(file, error))
            return false;
        const fs::path shared = fs::weakly_canonical(fs::u8path(Resources::GetInstance().GetSharedFolder()), error);
        if (error)
            return false;
        // The closing slash keeps a sibling folder from matching: "/a/shared2/x.png" does not
        // start with "/a/shared/", while "/a/shared/x.png" does.
        std::string folder = shared.generic_string();
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        folder += '/';
        return file.generic_string().compare(0, folder.size(), folder) == 0;
    }
    catch (const std::exception&)
    {
        return false; // no shared folder
    }
}

void SmartFilledIcon::FitWidthToImage(EditableButton& item)
{
    const juce::Image image = item.GetImage(kImageKey);
    const int width = image.isValid() ? image.getWidth() : 0;
    const int height = image.isValid() ? image.getHeight() : 0;
    // A 200 x 100 image gives 2.0, so an item 40 high becomes 80 wide; without a valid image the
    // ratio and the width are 0.
    const double ratio = height > 0 ? static_cast<double>(width) / height : 0.0;
    item.setSize(static_cast<int>(std::lround(std::max(0.0, item.getHeight() * ratio))), item.getHeight());
}

void SmartFilledIcon::OnItemUpdated(EditableButton& item, const std::string& name, bool, bool)
{
    if (item.GetImageName(kImageKey) == name)
        return;
    if (!IsIconFile(name) || !item.SetImage(kImageKey, name, true))
    {
        item.RemoveImage(kImageKey);
        return;
    }
    FitWidthToImage(item);
}

void SmartFilledIcon::PlaceItemExtras(std::size_t index)
{
    EditableButton* item = GetItem(index);
    if (item != nullptr && IsIconFile(item->GetImageName(kImageKey)))
        FitWidthToImage(*item);
}

} // namespace Corvane::JuceCorvaneLib
