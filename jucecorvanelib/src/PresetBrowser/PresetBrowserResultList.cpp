#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<PresetBrowserResultList> PresetBrowserResultList::Create(XmlNode& node, const std::string& name,
                                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const ResultListAttributes attributes = ResultList::GetResultListAttribute(node, builder, name);
    const auto flag = [&](std::string_view key) {
        return XMLUtils::GetBoolAttributeOr(key, &node, style, false, context.GetDoubleConstants());
    };
    const int mode = flag("display-only-preset-name") ? kNameOnly : flag("display-only-two-columns") ? kTwoColumns
                                                                                                      : kThreeColumns;
    IPresetManager* manager = builder.GetPresetManager();
    auto* browser = manager == nullptr ? nullptr
                                       : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto list = std::make_unique<PresetBrowserResultList>(
        name, std::make_unique<PresetsResultListController>(browser, &browser->Model()), attributes, mode, "");
    IPresetManager* browserManager = browser->GetPresetManager();
    list->mMarkCurrentRow = browserManager != nullptr && browserManager->IsCurrentRowMarkingEnabled();
    list->SetRecommendationEnabled(browserManager != nullptr && browserManager->AreRecommendationsAvailable());
    constexpr int kMax = std::numeric_limits<int>::max();
    list->SetFavoriteX(XMLUtils::GetAttribute<int>("favorite-x", &node, style, -1, context.GetDoubleConstants(), kMax));
    list->repaint();
    list->SetPlaylistsMenuEnabled(context.IsUsingPlaylists());
    list->SetFeaturedIconOffset(XMLUtils::GetAttribute<int>("featured-icon-middle-offset-x", &node, style,
                                                            list->GetFeaturedIconOffset(),
                                                            context.GetDoubleConstants(), kMax));
    list->SetPopupsSource(&builder);
    return list;
}

int PresetBrowserResultList::GetCurrentPresetRow()
{
    if (!mMarkCurrentRow)
        return -1;
    PresetBrowserController* browser = GetController().browser;
    PresetBrowserModel* model = Model();
    if (browser == nullptr || model == nullptr || browser->GetPresetManager() == nullptr)
        return -1;
    const std::string current = browser->GetPresetManager()->GetCurrentPresetPath();
    if (current.empty())
        return -1;
    // Stored paths are in this form; a backslash is a file-name character here.
    const std::string keyText = model->GetPresetKeyFromPath(model->GetPathKey(current, false));
    if (keyText.empty())
        return -1;
    const std::optional<long long> key = ReadIntegerText(std::string_view(keyText), LLONG_MIN, LLONG_MAX);
    if (!key)
        return -1;
    const long long wanted = *key;
    const std::vector<PresetListEntry>& results = model->results;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i].keyId == wanted)
            return static_cast<int>(i);
    return -1;
}

void PresetBrowserResultList::ShowAndFocus()
{
    setVisible(true);
    grabKeyboardFocus();
}

} // namespace Corvane::JuceCorvaneLib
