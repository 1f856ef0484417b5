/*
 * Shows a pedal board: one chosen pedal, the effects chosen for the slots behind it, and the cable
 * images that join whichever positions are in use. Create reads the GUI node into image names and
 * a slot width, and the constructor splits the parameter list into routing, pedal and slots. After
 * loading, the named children are sorted into pedals and effects, and the cables are built once,
 * as soon as the board has a width. From then on UpdateViewFromModel redraws everything from the
 * parameter values and ends in UpdateCables, which hides all cables and shows the needed ones.
 * Position 0 is the pedal and position j + 1 is slot j throughout.
 */
#include "jucecorvanelib/src/widgets/rack/EffectPedals.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Log messages name this method as their origin, including those written by BuildCables and
// MakeCable.
constexpr const char* kBuilder = "Corvane::JuceCorvaneLib::EffectPedals::UpdateAfterChildrenLoading";

bool Contains(const juce::Component& c, const char* text) { return c.getName().contains(text); }
} // namespace

// The parameter order is fixed: routing first, pedal second, then one per slot. Routing takes no
// place on the board, so there is one position fewer than parameters; five parameters give the
// pedal and three slots, four positions in all.
EffectPedals::EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, const Images& images)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSlotWidth(images.slotWidth),
      mPositionCount(static_cast<int>(paramIds.size()) - 1), mImages(images)
{
    if (paramIds.size() < 2)
        CORVANE_THROW("EffectPedals: 2 parameters expected, " + std::to_string(paramIds.size()) + " declared");
    // BuildCables indexes the image lists by position without a further check, so there must be at
    // least as many numbered images as positions.
    if (images.slotImageCount < mPositionCount)
        CORVANE_THROW("EffectPedals: nb-slots " + std::to_string(images.slotImageCount) + " is below the " +
                      std::to_string(mPositionCount) + " positions");
    mRoutingParamId = paramIds[0];
    mPedalParamId = paramIds[1];
    mSlotParamIds.assign(paramIds.begin() + 2, paramIds.end());
    // The lists start out full of nulls, so UpdateCables can index them by position even where a
    // cable could not be built.
    mInputCables.assign(static_cast<std::size_t>(mPositionCount), nullptr);
    mOutputCables.assign(static_cast<std::size_t>(mPositionCount), nullptr);
    mDirectOutputCables.assign(static_cast<std::size_t>(mPositionCount), nullptr);
}

EffectPedals::~EffectPedals() = default;

std::unique_ptr<EffectPedals> EffectPedals::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    // An attribute that is absent from both the node and its style gives an empty string. The
    // image names made from it stay empty too, and MakeCable later logs the cable as missing
    // instead of failing the build.
    const auto text = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*found));
    };
    // For attributes the board can't do without: a missing one stops the build with an exception.
    const auto required = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        if (found == nullptr)
            CORVANE_THROW(XMLUtils::RequiredAttributeMessage(attribute, ""));
        return found;
    };
    Images images;
    // Images are named for every slot; each slot holds a pedal parameter.
    const int maxSlots = DeclarativeUI::ParametersAttributes::MaxParamCount(context);
    images.slotImageCount =
        XMLUtils::ReadAttributeInRange<int>(*required("nb-slots"), context.GetDoubleConstants(), INT_MIN, maxSlots);
    images.slotWidth = static_cast<float>(XMLUtils::TruncateToInt(
        ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*required("slot-width")), context.GetDoubleConstants())));
    const std::string in = text("cable-in-img-path");
    const std::string out = text("cable-out-img-path");
    const std::string directOut = text("cable-direct-out-img-path");
    const std::string link = text("cable-link-img-path");
    const std::string noStomp = text("cable-nostomp-img-path");
    const std::string noStompDirect = text("cable-nostomp-direct-img-path");
    // An empty prefix must stay empty. Otherwise it would turn into a file name such as "1.png"
    // and hide the fact that no path was given.
    const auto numbered = [](const std::string& prefix, int i) {
        return prefix.empty() ? std::string() : prefix + std::to_string(i) + ".png";
    };
    images.cableIn = numbered(in, 1);
    // With nb-slots 3 and the prefix "out" this gives out1.png to out3.png, but only two link
    // images. Links are numbered by the distance they span, and three positions are at most two
    // apart.
    for (int i = 1; i <= images.slotImageCount; ++i)
    {
        images.cableOut.push_back(numbered(out, i));
        images.cableDirectOut.push_back(numbered(directOut, i));
        if (i < images.slotImageCount)
            images.cableLink.push_back(numbered(link, i));
    }
    images.noStomp = noStomp.empty() ? noStomp : noStomp + ".png";
    images.noStompDirect = noStompDirect.empty() ? noStompDirect : noStompDirect + ".png";
    return std::make_unique<EffectPedals>(name, &builder, ParamIdList(params), images);
}

// Row from holds the links that start at that position, and the column is the distance less one:
// from 0 to 2 is row 0, column 1. Null means that the pair is out of range, not in ascending
// order, or has no cable.
DeclarativeUI::SmartComponent* EffectPedals::GetLinkCable(int from, int to) const
{
    if (from < 0 || from >= static_cast<int>(mLinkCables.size()) || to <= from)
        return nullptr;
    const auto& row = mLinkCables[static_cast<std::size_t>(from)];
    const std::size_t k = static_cast<std::size_t>(to - from - 1);
    return k < row.size() ? row[k] : nullptr;
}

// Cables that could not be built are dropped, so callers can use each pointer without a null
// check.
std::vector<DeclarativeUI::SmartComponent*> EffectPedals::AllCables() const
{
    std::vector<SmartComponent*> all;
    for (const auto* list : {&mInputCables, &mOutputCables, &mDirectOutputCables})
        all.insert(all.end(), list->begin(), list->end());
    for (const auto& row : mLinkCables)
        all.insert(all.end(), row.begin(), row.end());
    all.push_back(mNoStompCable);
    all.push_back(mNoStompDirectCable);
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    return all;
}

std::vector<DeclarativeUI::SmartComponent*> EffectPedals::GetShownCables() const
{
    std::vector<SmartComponent*> shown = AllCables();
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](SmartComponent* c) { return !c->isVisible(); }),
                shown.end());
    return shown;
}

void EffectPedals::UpdateAfterChildrenLoading()
{
    // This has to run before BuildCables, which adds the cables as named children too. They would
    // otherwise be hidden and set always on top here, and could cover the pedals and effects.
    for (std::size_t i = 0; i < GetNamedChildCount(); ++i)
    {
        SmartComponent* child = GetNamedChildAt(i);
        if (child == nullptr)
            continue;
        // The order of the children matters: a parameter's index picks the entry in mPedals or
        // mEffects directly. A name that contains both words counts as a pedal.
        if (Contains(*child, "Pedal"))
            mPedals.push_back(child);
        else if (Contains(*child, "Effect"))
            mEffects.push_back(child);
        child->setVisible(false);
        child->setAlwaysOnTop(true);
    }
    // Lets UpdateChildrenBounds build the cables later if the board has no width yet.
    mChildrenSorted = true;
    // The slot width becomes a share of the board, which needs a width.
    if (getWidth() > 0)
        BuildCables();
    UpdateViewFromModel(-1);
}

// Must run only once, since it turns mSlotWidth from pixels into a share of the board in place. A
// second run would divide the share again and add every cable twice. The flag is set first, so a
// board without pedals isn't tried again either.
void EffectPedals::BuildCables()
{
    mCablesBuilt = true;
    // A slot of 100 px on a board 800 px wide becomes 0.125. Multiplying by the current width
    // gives the pixels back, also after a resize.
    mSlotWidth = mSlotWidth / static_cast<float>(getWidth());
    mLinkCables.assign(static_cast<std::size_t>(std::max(mPositionCount - 1, 0)), {});
    if (mPedals.empty())
    {
        CLOG("init", CLog::kError, "The list of pedals is empty ", kBuilder, __LINE__);
        return;
    }
    // The first pedal is the reference for the cable positions, so its bounds must be final by
    // now.
    const juce::Rectangle<int> pedal = mPedals.front()->getBounds();
    const float W = static_cast<float>(getWidth());
    const int s = static_cast<int>(W * mSlotWidth);
    // The named children's layout keeps the geometry recorded here.
    const auto place = [](SmartComponent* cable, juce::Rectangle<int> bounds) {
        cable->setBounds(bounds);
        cable->NotifyParentOfBoundsChange();
    };
    const auto imageSize = [](SmartComponent* cable) {
        int w = 0;
        int h = 0;
        cable->GetImageSize("bg-image", w, h);
        return juce::Point<int>(w, h);
    };
    for (int i = 0; i < mPositionCount; ++i)
    {
        const std::size_t p = static_cast<std::size_t>(i);
        SmartComponent* in = MakeCable("In Cable " + std::to_string(i), mImages.cableIn, "IN cable ");
        // Without its input cable a position gets no link or output cables either. Its row and its
        // entries stay empty, and UpdateCables skips them.
        if (in == nullptr)
            continue;
        const juce::Point<int> inSize = imageSize(in);
        // The image's lower edge ends up s / 6 below the pedal's top. With s = 100, a pedal at y
        // 50 and an image 40 px high, y is 16 - 40 + 50 = 26 and the lower edge is at 66.
        place(in, {static_cast<int>(W * mSlotWidth * static_cast<float>(i)), s / 6 - inSize.y + pedal.getY(),
                   inSize.x, inSize.y});
        // False keeps the cable from taking the keyboard focus while it is raised.
        in->toFront(false);
        mInputCables[p] = in;
        for (int k = i + 1; k < mPositionCount; ++k)
        {
            SmartComponent* link =
                MakeCable("Link Cable " + std::to_string(i) + " to " + std::to_string(k),
                          mImages.cableLink[static_cast<std::size_t>(k - i - 1)], "link cable ");
            // A null is stored as well, because the column stands for the distance. Leaving it out
            // would shift the longer links to the wrong place.
            mLinkCables[p].push_back(link);
            if (link == nullptr)
                continue;
            const juce::Point<int> size = imageSize(link);
            place(link, {static_cast<int>(W * mSlotWidth * static_cast<float>(i) +
                                          static_cast<float>(pedal.getRight() - s / 2)),
                         pedal.getY() - s / 4, size.x, size.y});
            link->toFront(false);
        }
        SmartComponent* out = MakeCable("Out Cable " + std::to_string(i), mImages.cableOut[p], "out cable ");
        if (out == nullptr)
            continue;
        const juce::Point<int> outSize = imageSize(out);
        // The place does not depend on i: all output cables start at the pedal, and the numbered
        // image alone makes the difference between positions.
        const juce::Rectangle<int> outBounds(pedal.getRight() - s / 2, pedal.getY() - s / 3 - 12, outSize.x + 20,
                                             outSize.y + 10);
        place(out, outBounds);
        out->toFront(false);
        mOutputCables[p] = out;
        SmartComponent* direct =
            MakeCable("Out Cable " + std::to_string(i), mImages.cableDirectOut[p], "direct out cable ");
        if (direct == nullptr)
            continue;
        // The direct cable shares the bounds of the regular one, which works because UpdateCables
        // shows at most one of the two.
        place(direct, outBounds);
        direct->toBack();
        mDirectOutputCables[p] = direct;
    }
    const auto bypass = [&](const std::string& name, const std::string& file, const char* what, int x) {
        SmartComponent* cable = MakeCable(name, file, what);
        if (cable == nullptr)
            return cable;
        const juce::Point<int> size = imageSize(cable);
        place(cable, {x, (2 * s) / 5 + 8, size.x + 20, size.y + 10});
        cable->toBack();
        return cable;
    };
    // With s = 100 on an 800 px board, x is 200 + 33 + 128 = 361 and y is 200 / 5 + 8 = 48.
    mNoStompCable = bypass("No Stomp Cable", mImages.noStomp, "no stomp cable ",
                           static_cast<int>(2.0f * mSlotWidth * W + static_cast<float>(s / 3)) + 128);
    if (mNoStompCable != nullptr)
        mNoStompDirectCable = bypass("No Stomp Direct Cable", mImages.noStompDirect, "no stomp direct cable ",
                                     static_cast<int>(2.0f * mSlotWidth * W + 30.0f) + 128);
}

// The component belongs to the local pointer until its image has loaded, so a failure destroys it
// and returns null. After that it is handed over to the named children, and the pointers kept in
// the cable lists do not own it.
DeclarativeUI::SmartComponent* EffectPedals::MakeCable(const std::string& name, const std::string& file,
                                                       const char* what)
{
    auto cable = std::make_unique<SmartComponent>(name);
    if (file.empty() || !cable->SetImage("bg-image", file, true))
    {
        CLOG("init", CLog::kError, "There is no background image for the ", what, file, kBuilder, __LINE__);
        return nullptr;
    }
    SmartComponent* raw = cable.get();
    addAndMakeVisible(raw);
    AddNamedChild(cable.release());
    return raw;
}

// The base class lays out the children first, because UpdateViewFromModel then overrides the x
// position of the effects. If the board had no width at loading time, the cables are built here on
// the first layout that has one.
void EffectPedals::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mChildrenSorted && !mCablesBuilt && getWidth() > 0)
        BuildCables();
    if (!mPedals.empty() && !mEffects.empty())
        UpdateViewFromModel(-1);
}

// Rebuilds the whole view whichever parameter changed. The id matters only for the duplicate check
// below, so -1 serves as a plain refresh.
void EffectPedals::UpdateViewFromModel(int paramId)
{
    if (std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId) != mSlotParamIds.end())
    {
        // An effect can sit in one slot at a time, and the slot that was just changed keeps it. If
        // one slot is set to index 3 while another already holds 3, the other one goes back to 0.
        const int chosen = IndexOf(paramId);
        for (const int id : mSlotParamIds)
            if (id != paramId && IndexOf(id) == chosen)
                SetParamNormValue(id, 0.0, false);
    }
    for (SmartComponent* pedal : mPedals)
        pedal->setVisible(false);
    const int pedal = IndexOf(mPedalParamId);
    if (pedal >= 0 && pedal < static_cast<int>(mPedals.size()))
        mPedals[static_cast<std::size_t>(pedal)]->setVisible(true);

    for (SmartComponent* effect : mEffects)
        effect->setVisible(false);
    // Before the cables exist the slot width is still in pixels.
    const float fraction = mCablesBuilt ? mSlotWidth : 0.0f;
    const float W = static_cast<float>(getWidth());
    for (std::size_t j = 0; j < mSlotParamIds.size(); ++j)
    {
        const int index = IndexOf(mSlotParamIds[j]);
        if (index < 0 || index >= static_cast<int>(mEffects.size()))
            continue;
        SmartComponent* effect = mEffects[static_cast<std::size_t>(index)];
        // Slot j is position j + 1, since the pedal takes the first slot width. With 100 px slots
        // the first two effects are placed at 110 and 210.
        const int x = static_cast<int>(W * fraction * static_cast<float>(j + 1)) + 10;
        effect->setBounds(x, effect->getY(), effect->getWidth(), effect->getHeight());
        effect->setVisible(true);
    }
    UpdateCables();
    Repaint();
}

// Index 0 of a pedal or slot parameter means that its position is unused. With pedal 1 and slots
// at 0 and 2, positions 0 and 2 are used, which shows input cable 0, the link from 0 to 2 and the
// output cable of 2.
void EffectPedals::UpdateCables()
{
    mUsedPositions.clear();
    if (IndexOf(mPedalParamId) != 0)
        mUsedPositions.push_back(0);
    // Positions are added in ascending order, which GetLinkCable needs, as it returns null when
    // the target is not after the start.
    for (std::size_t j = 0; j < mSlotParamIds.size(); ++j)
        if (IndexOf(mSlotParamIds[j]) != 0)
            mUsedPositions.push_back(static_cast<int>(j) + 1);
    for (SmartComponent* cable : AllCables())
        cable->setVisible(false);
    // Routing index 0 selects the direct output, and other values select the regular one. The
    // choice applies to the bypass cable as well.
    const bool regular = IndexOf(mRoutingParamId) != 0;
    const auto show = [](SmartComponent* cable) {
        if (cable != nullptr)
            cable->setVisible(true);
    };
    if (mUsedPositions.empty())
    {
        SmartComponent* bypass = regular ? mNoStompCable : mNoStompDirectCable;
        show(bypass);
        if (bypass != nullptr)
            bypass->toBack();
        return;
    }
    if (!mCablesBuilt)
        return;
    show(mInputCables[static_cast<std::size_t>(mUsedPositions.front())]);
    // Each link joins a used position to the next used one, so unused slots between them are
    // bridged by a single longer cable.
    for (std::size_t k = 1; k < mUsedPositions.size(); ++k)
        show(GetLinkCable(mUsedPositions[k - 1], mUsedPositions[k]));
    const std::size_t last = static_cast<std::size_t>(mUsedPositions.back());
    show(regular ? mOutputCables[last] : mDirectOutputCables[last]);
}

} // namespace Corvane::JuceCorvaneLib
