#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboard.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/RequiredChild.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboardWithImages.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The image keys a key takes over from its template.
constexpr const char* kKeyImages[] = {"bg-image",        "bg-image-hover",        "disable-bg-image",
                                      "active-bg-image", "hover-active-bg-image", "disable-active-bg-image"};

int RequiredInt(const NodeReader& r, const char* name)
{
    if (!r.Has(name))
        CORVANE_THROW("Attribute (" + std::string(name) + ") required not defined");
    return r.Int(name, 0);
}

/** Everything of the template a key shows: CopyFrom's drawables and size,
    the active looks, the image table entries and the hit settings. */
void CopyKeyLook(IButton& key, IButton& source)
{
    key.CopyFrom(source);
    key.GetActiveDrawable() = source.GetActiveDrawable();
    key.GetHoverActiveDrawable() = source.GetHoverActiveDrawable();
    key.GetDisableActiveDrawable() = source.GetDisableActiveDrawable();
    for (const char* image : kKeyImages)
        if (source.HasImage(image))
            key.SetImage(image, source.GetImageName(image), true);
    SoftKeyboard::CopyHitSettings(key, source);
    key.SetReactWhenDisabled(source.GetReactWhenDisabled());
}
} // namespace

void SoftKeyboard::CopyHitSettings(SmartComponent& to, const SmartComponent& from)
{
    // The threshold has no setter of its own: it goes through the attribute table.
    for (const char* name : {"alpha-hit-test", "alpha-hit-test-threshold"})
    {
        const AttributeDescriptor& attribute = SmartComponentDescription().GetAttribute(name);
        attribute.setter(to, attribute.getter(from));
    }
}

SoftKeyboard::SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int keyCount)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mKeyCount(std::max(keyCount, 0))
{
}

SoftKeyboard::~SoftKeyboard()
{
    for (IButton* key : mKeys)
        key->RemoveListener(this);
    mContainer.reset();
}

std::unique_ptr<SoftKeyboard> SoftKeyboard::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const NodeReader r = NodeReader::For(node, context);
    const int keyCount = RequiredInt(r, "nb-keys");
    const int handled = r.Int("nb-keys-handled", keyCount);
    std::vector<int> ids;
    for (int i = 0; i < handled; ++i)
        ids.push_back(params.paramIndex + i);
    if (ids.empty())
        CORVANE_THROW("soft-keyboard " + name + ": nb-keys-handled must be at least 1");
    if (XMLUtils::FindAttribute("white-pressed", &node, nullptr) != nullptr)
    {
        CLOG("gui", CLog::kWarning,
             "Using old XML description for <soft-keyboard/>, you might consider moving to the new description with "
             "templates.");
        return std::make_unique<SoftKeyboardWithImages>(name, &builder, ids, keyCount);
    }
    return std::make_unique<SoftKeyboard>(name, &builder, ids, keyCount);
}

void SoftKeyboard::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    SmartComponent::SetAttributes(node, styleNode, context);
    if (node == nullptr || context == nullptr)
        return;
    const NodeReader r{*node, styleNode, *context};
    mFirstNote = RequiredInt(r, "first-midi-note");
    mStartNoteOffset = r.Int("start-note-offset", 0);
    mStretch = r.Bool("stretch", true);
}

bool SoftKeyboard::TryRegisterSlot(const std::string& name)
{
    if (name == "SetStartNoteOffset")
    {
        RegisterSlot<void(int)>(name, [this](int offset) { SetStartNoteOffset(offset); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

IButton* SoftKeyboard::GetKey(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mKeys.size() ? mKeys[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// -- Layout ----------------------------------------------------------------------------------

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    for (IButton* key : mKeys)
        key->RemoveListener(this);
    mKeys.clear();
    mKeyIndexes.clear();
    mSounding.clear();
    mContainer = std::make_unique<SmartComponent>(name + "_KeysContainer");
    mContainer->setBounds(0, 0, getWidth(), getHeight());
    mContainer->setVisible(true);
    addChildComponent(mContainer.get());
    IButton* white = DeclarativeUI::GetRequiredChildAs<IButton>(*this, name + " White Key Template");
    IButton* black = DeclarativeUI::GetRequiredChildAs<IButton>(*this, name + " Black Key Template");
    BuildKeys(*white, *black);
}

void SoftKeyboard::BuildKeys(IButton& whiteTemplate, IButton& blackTemplate)
{
    const std::string name = getName().toStdString();
    // The count sizes the row over the notes without the offset; each key's
    // colour follows its sounding note (they agree for octave offsets).
    int whites = 0;
    for (int j = 0; j < mKeyCount; ++j)
        whites += IsBlackNote(mFirstNote + j) ? 0 : 1;
    const int whiteWidth = whiteTemplate.getWidth();
    const int blackWidth = blackTemplate.getWidth();
    const float gap =
        whites < 2 ? 0.0f : static_cast<float>(getWidth() - whiteWidth * whites) / static_cast<float>(whites - 1);
    const int g = static_cast<int>(gap);
    const int whiteStep = whiteWidth + g;
    const int blackOffset = whiteWidth + (g - blackWidth) / 2;
    const float frac = gap - static_cast<float>(g);
    int whiteX = mStretch ? 0 : static_cast<int>(static_cast<float>(whites - 1) * frac * 0.5f);
    int blackX = 0;
    float remainder = 0.0f;
    for (int j = 0; j < mKeyCount; ++j)
    {
        const bool isBlack = IsBlackNote(mFirstNote + mStartNoteOffset + j);
        const int widen = mStretch && !isBlack && remainder >= 1.0f ? 1 : 0;
        IButton& source = isBlack ? blackTemplate : whiteTemplate;
        auto key = std::make_unique<IButton>(name + "_Key" + std::to_string(j));
        key->setVisible(true);
        mContainer->addAndMakeVisible(key.get());
        CopyKeyLook(*key, source);
        key->SetMonostable(true);
        key->AddListener(this);
        key->setBounds(isBlack ? blackX : whiteX, key->getY(), source.getWidth() + widen, source.getHeight());
        mKeyIndexes[key.get()] = j;
        mKeys.push_back(key.get());
        mContainer->AddNamedChild(key.release());
        if (!isBlack)
        {
            blackX = whiteX + widen + blackOffset;
            whiteX += widen + whiteStep;
            remainder += frac - static_cast<float>(widen);
        }
    }
    for (IButton* key : mKeys)
        if (IsBlackNote(mFirstNote + mStartNoteOffset + mKeyIndexes[key]))
            key->toFront(false);
    whiteTemplate.setVisible(false);
    blackTemplate.setVisible(false);
}

void SoftKeyboard::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mContainer == nullptr || mContainer->getWidth() < 1 || mContainer->getHeight() < 1)
        return;
    mContainer->setTransform(juce::AffineTransform::scale(
        static_cast<float>(getWidth()) / static_cast<float>(mContainer->getWidth()),
        static_cast<float>(getHeight()) / static_cast<float>(mContainer->getHeight())));
}

// -- Playing ---------------------------------------------------------------------------------

int SoftKeyboard::ComputeVelocity(bool, bool, int y, int height) const
{
    return PlainVelocity(y, height);
}

void SoftKeyboard::WriteKey(int index, int velocity)
{
    // Looked up by list index: the id alone would resolve to the current entry.
    const int listIndex = mStartNoteOffset + index;
    if (GetParamIdFromIdx(listIndex) < 0)
        return;
    GetParameterControllerAt(static_cast<std::size_t>(listIndex))
        .OnGuiValueChanged(static_cast<float>(velocity) / 127.0f, true);
}

void SoftKeyboard::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e)
{
    const auto found = mKeyIndexes.find(key);
    if (found == mKeyIndexes.end() || dynamic_cast<IButton*>(key) == nullptr)
        return;
    const int j = found->second;
    mSounding[j] = j;
    WriteKey(j, ComputeVelocity(false, true, juce::roundToInt(e.position.y), key->getHeight()));
}

void SoftKeyboard::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* key, const juce::MouseEvent&)
{
    const auto found = mKeyIndexes.find(key);
    if (found == mKeyIndexes.end())
        return;
    const auto sounding = mSounding.find(found->second);
    if (sounding == mSounding.end())
        return;
    if (sounding->second != -1)
        WriteKey(sounding->second, 0);
    mSounding.erase(sounding);
}

int SoftKeyboard::KeyUnder(juce::Point<int> point) const
{
    for (const bool black : {true, false})
        for (IButton* key : mKeys)
        {
            if (IsBlackNote(mFirstNote + mStartNoteOffset + mKeyIndexes.at(key)) != black ||
                !key->getBounds().contains(point))
                continue;
            if (black && ((!key->IsDisabled() || key->GetReactWhenDisabled()) && key->hitTest(point.x - key->getX(), point.y - key->getY())))
                return mKeyIndexes.at(key);
            if (!black && key->isEnabled())
                return mKeyIndexes.at(key);
        }
    return -1;
}

void SoftKeyboard::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e)
{
    const auto found = mKeyIndexes.find(key);
    if (found == mKeyIndexes.end() || mContainer == nullptr)
        return;
    const int under = KeyUnder(mContainer->getLocalPoint(key, e.getPosition()));
    const auto sounding = mSounding.find(found->second);
    if (sounding == mSounding.end())
        return;
    if (under != sounding->second && sounding->second != -1)
    {
        WriteKey(sounding->second, 0);
        sounding->second = -1;
    }
    if (under == -1 || under == sounding->second)
        return;
    sounding->second = under;
    WriteKey(under, ComputeVelocity(false, true, e.y, mKeys[static_cast<std::size_t>(under)]->getHeight()));
}

// -- Display ---------------------------------------------------------------------------------

void SoftKeyboard::RefreshKey(int index)
{
    IButton* key = GetKey(index);
    const int listIndex = mStartNoteOffset + index;
    if (key == nullptr || GetParamIdFromIdx(listIndex) < 0)
        return;
    const float value = GetParameterControllerAt(static_cast<std::size_t>(listIndex)).GetValue();
    const bool on = std::clamp(value, 0.0f, 1.0f) > 0.0f;
    if (on != key->GetToggleState())
        key->SetToggleState(on);
}

void SoftKeyboard::UpdateViewFromModel(int paramId)
{
    // A parameter outside the drawn keys changes nothing.
    for (std::size_t index = 0; index < GetParamCount(); ++index)
        if (GetParam(index).paramId == paramId)
        {
            const int key = static_cast<int>(index) - mStartNoteOffset;
            if (key >= 0 && key < static_cast<int>(mKeys.size()))
                RefreshKey(key);
        }
}

void SoftKeyboard::SetStartNoteOffset(int offset)
{
    if (offset == mStartNoteOffset)
        return;
    mStartNoteOffset = offset;
    const bool anyOn = std::any_of(mKeys.begin(), mKeys.end(), [](IButton* key) { return key->GetToggleState(); });
    if (!anyOn)
        return;
    for (std::size_t index = 0; index < GetParamCount(); ++index)
        UpdateViewFromModel(GetParam(index).paramId);
}

} // namespace Corvane::JuceCorvaneLib
