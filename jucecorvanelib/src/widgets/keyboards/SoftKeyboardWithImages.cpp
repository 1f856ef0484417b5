#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboardWithImages.h"

#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kWhitePressed = "WhitePressed";
constexpr const char* kWhiteReleased = "WhiteReleased";
constexpr const char* kBlackPressed = "BlackPressed";
constexpr const char* kBlackReleased = "BlackReleased";
} // namespace

void SoftKeyboardWithImages::SetAttributes(const XmlNode* node, const XmlNode* styleNode,
                                           DeclarativeUI::SShared* context)
{
    SoftKeyboard::SetAttributes(node, styleNode, context);
    if (node == nullptr || context == nullptr)
        return;
    const NodeReader r{*node, styleNode, *context};
    const std::string name = getName().toStdString();
    for (const auto& [attribute, key] : {std::pair{"white-pressed", kWhitePressed},
                                         std::pair{"white-released", kWhiteReleased},
                                         std::pair{"black-pressed", kBlackPressed},
                                         std::pair{"black-released", kBlackReleased}})
    {
        const std::optional<std::string> image = r.Expanded(attribute);
        if (!image)
            CORVANE_THROW("Attribute (" + std::string(attribute) + ") required not defined");
        // The widths below divide by the released images' sizes: every image must load.
        int width = 0;
        int height = 0;
        if (!SetImage(key, *image, true) || !GetImageSize(key, width, height) || width < 1 || height < 1)
            CORVANE_THROW("Can't find image " + *image + " for component " + name);
    }
    mWhiteMargin = r.Int("white-margin", 0);
}

void SoftKeyboardWithImages::AddTemplate(const std::string& suffix, const char* releasedKey, const char* pressedKey,
                                         int width, int height)
{
    auto button = std::make_unique<IButton>(getName().toStdString() + suffix);
    button->SetImage("bg-image", GetImageName(releasedKey), true);
    button->SetImage("active-bg-image", GetImageName(pressedKey), true);
    CopyHitSettings(*button, *this);
    button->setBounds(0, 0, width, height);
    button->setVisible(true);
    addAndMakeVisible(button.get());
    AddNamedChild(button.release());
}

void SoftKeyboardWithImages::UpdateAfterChildrenLoading()
{
    int whites = 0;
    for (int j = 0; j < GetKeyCount(); ++j)
        whites += IsBlackNote(mFirstNote + j) ? 0 : 1;
    int whiteImageWidth = 1;
    int whiteImageHeight = 1;
    int blackImageWidth = 0;
    int blackImageHeight = 0;
    GetImageSize(kWhiteReleased, whiteImageWidth, whiteImageHeight);
    GetImageSize(kBlackReleased, blackImageWidth, blackImageHeight);
    const int whiteWidth = (whites > 0 ? getWidth() / whites : getWidth()) - mWhiteMargin;
    const int blackWidth = static_cast<int>(static_cast<float>(blackImageWidth) * static_cast<float>(whiteWidth) /
                                            static_cast<float>(whiteImageWidth));
    const int blackHeight = static_cast<int>(static_cast<float>(getHeight()) * static_cast<float>(blackImageHeight) /
                                             static_cast<float>(whiteImageHeight));
    // Template children the GUI file declares as well come first in the
    // search and win; they stay (the builder holds them by name).
    AddTemplate(" White Key Template", kWhiteReleased, kWhitePressed, whiteWidth, getHeight());
    AddTemplate(" Black Key Template", kBlackReleased, kBlackPressed, blackWidth, blackHeight);
    SoftKeyboard::UpdateAfterChildrenLoading();
}

} // namespace Corvane::JuceCorvaneLib
