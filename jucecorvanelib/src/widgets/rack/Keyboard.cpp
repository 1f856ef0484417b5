/*
 * Turns a folder of key images into playable keys that write a velocity to their parameters. The
 * constructor scans the folder into mKeys, a map from note to images and x positions; UpdateLayout
 * later creates the key components and UpdateChildrenBounds fits them to the keyboard's height.
 * Mouse callbacks go through NoteOnMouse and NoteOffMouse to SendKeyVelocity, and
 * onSmartComponentToggled then switches a key between its rest and pressed geometry. mMouseNotes
 * links the key where a press began to the note now sounding, so a drag can cross keys and the
 * release still ends the right note. mKeys only borrows its key pointers: the named children own
 * the components.
 */
#include "jucecorvanelib/src/widgets/rack/Keyboard.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Lower bound of a press: it still gives velocity 1, because 0 is what NoteOffMouse sends as the
// release.
constexpr float kMinVelocity = 1.0f / 127.0f;
constexpr const char* kMalformed = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
constexpr const char* kMalformedPart =
    "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top ";

bool IsBlackNote(int note)
{
    switch (note % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// The product is truncated, not rounded: a ratio of 0.5 gives 63. Ratios above 1, such as a
// doubled black-key ratio or a pointer below the key, give 127.
int VelocityOf(float ratio) { return static_cast<int>(std::clamp(ratio, kMinVelocity, 1.0f) * 127.0f); }
} // namespace

// With y 25 on a key 100 high, a white or plain key gives 0.25 × 127 = 31, a black key 0.5 × 127 =
// 63.
int Keyboard::ComputeVelocity(bool blackKey, bool plain, int y, int height) const
{
    const float r = static_cast<float>(y) / static_cast<float>(height);
    return VelocityOf(blackKey && !plain ? 2.0f * r : r);
}

KeyboardKey::KeyboardKey(const std::string& name, int note, DeclarativeUI::IParameterControllerGenerator* generator,
                         int paramId)
    : ButtonControlled(name, true, generator, paramId), mNote(note)
{
    // This throws while BuildKeys is running, so UpdateLayout catches it and the whole keyboard
    // ends up without keys.
    if (GetParameterControllerAt(0).IsDiscrete())
        throw CException("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                         "inactive due to a velocity < 0.5",
                         "Corvane::JuceCorvaneLib::KeyboardKey::KeyboardKey", __LINE__);
    // The note has to sound at the press, not when the button is let go.
    SetClickOnMouseDown(true);
    SetPositionMode(kScaled);
}

bool KeyboardKey::IsBlack() const { return IsBlackNote(mNote); }

// Calls SmartComponent directly and so passes over ButtonControlled's own mouse handling. The
// keyboard, told of the press as listener, writes the velocity, and the key's look follows the
// parameter.
void KeyboardKey::mouseDown(const juce::MouseEvent& e) { SmartComponent::mouseDown(e); }

void KeyboardKey::mouseUp(const juce::MouseEvent& e) { SmartComponent::mouseUp(e); }

Keyboard::Keyboard(const std::string& name, const Settings& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), mGenerator(generator), mSettings(settings)
{
    // The folder on disk is looked up with the current size value in place of the placeholder,
    // while settings.imagePath keeps the placeholder.
    const std::string expanded = stlutils::ReplaceAll(settings.imagePath, CorvaneImageManager::kSizePlaceholder,
                                            CorvaneImageManager::GetInstance().GetSizeValue());
    std::string searchFolder;
    if (!Resources::GetInstance().FindFile(expanded, searchFolder, true))
        CORVANE_THROW("Keyboard: image folder " + expanded + " not found");
    const std::string folder = searchFolder + expanded;
    // Must be set before the scan, which puts it in front of each image name. With only200pImages
    // off, the stored names keep the size placeholder although the scanned folder has it replaced.
    mImagePrefix = settings.only200pImages ? folder : searchFolder + settings.imagePath;
    ScanKeyImages(folder);
    mMouseNotes.clear();
    // The scan accepts only notes from firstNote to firstNote + keyCount - 1, so an equal count
    // also proves that there is no gap. BuildKeys relies on this when it numbers the parameters by
    // position in the map.
    if (static_cast<int>(mKeys.size()) != settings.keyCount)
        CORVANE_THROW("Nb keys in xml (" + std::to_string(settings.keyCount) + ") is different of nb resources files (" +
                      std::to_string(mKeys.size()) + ")");
    if (!mKeys.empty() && mKeys.begin()->first != settings.firstNote)
        CORVANE_THROW("Midi Note found in xml (" + std::to_string(settings.firstNote) + ") is not in the file (" +
                      std::to_string(mKeys.begin()->first) + ")");
}

Keyboard::~Keyboard() { Unlisten(); }

// Follows the raw pointers in mKeys, so it must run while the keys are alive, before
// DeleteAllNamedChildren. Keys that were not built, or have no bottom part, are null and skipped.
void Keyboard::Unlisten()
{
    for (auto& [note, info] : mKeys)
        for (KeyboardKey* key : {info.key, info.bottomKey})
            if (key != nullptr)
                key->RemoveListener(this);
}

std::unique_ptr<Keyboard> Keyboard::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    // The style is consulted only for drag-margin and only-200p-images; the other attributes must
    // stand on the element itself.
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto own = [&](const char* attribute) -> const XmlAttribute* { return node.first_attribute(attribute); };
    const auto required = [&](const char* attribute) -> const XmlAttribute& {
        const XmlAttribute* found = own(attribute);
        if (found == nullptr)
            CORVANE_THROW(XMLUtils::RequiredAttributeMessage(attribute, ""));
        return *found;
    };
    Settings settings;
    settings.imagePath = std::string(XMLUtils::ValueOf(required("img-path")));
    // One key per MIDI note.
    settings.firstNote = XMLUtils::ReadAttributeInRange<int>(required("midi-first"), constants, 0, 127);
    settings.keyCount = XMLUtils::ReadAttributeInRange<int>(required("nb-keys"), constants, 0, 128);
    settings.imagePath = context.ExpandConstants(settings.imagePath);
    // Internal parameters have negative ids: only -1 means none.
    settings.firstParamId = params.paramIndex != -1 ? params.paramIndex
                                                    : (params.paramIndices.empty() ? -1 : params.paramIndices[0]);
    if (const XmlAttribute* found = own("scale-keys-pos-x"))
        settings.keyScaleX = XMLUtils::ReadAttributeInRange<float>(*found, constants, -FLT_MAX, FLT_MAX);
    // A missing attribute, zero and negative numbers all read as false.
    const auto positive = [&](const char* attribute) {
        const XmlAttribute* found = own(attribute);
        return found != nullptr && XMLUtils::ReadAttributeInRange<int>(*found, constants, INT_MIN, INT_MAX) > 0;
    };
    settings.transparency = positive("transparency");
    settings.adjustSpacing = positive("adjust-spacing");
    settings.minimalSpacing = XMLUtils::GetAttribute<int>("minimal-spacing", &node, nullptr, 0, constants,
                                                          std::numeric_limits<int>::max());
    if (const XmlAttribute* found = XMLUtils::FindAttribute("drag-margin", &node, style))
        settings.dragMargin =
            XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*found), constants));
    settings.only200pImages = XMLUtils::GetXmlBoolAttributeOr("only-200p-images", &node, style, true);
    return std::make_unique<Keyboard>(name, settings, &builder);
}

// Fills mKeys from the file names. For key_down_60_bounds_120_150 the tokens are key, down, 60,
// bounds, 120 and 150: note 60 gets its down image and downX 120 at a scale of 1. The second
// position is not read.
void Keyboard::ScanKeyImages(const std::string& folder)
{
    mKeys.clear();
    // Sorted by name, so the later of two files for one key wins everywhere.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!entry.is_directory())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        const std::string stem = file.stem().string();
        std::vector<std::string> tokens;
        juce::StringArray split;
        split.addTokens(juce::String(stem), "_", "");
        // Doubled underscores would otherwise leave empty tokens and shift the fixed indices used
        // below.
        split.removeEmptyStrings();
        for (const juce::String& token : split)
            tokens.push_back(token.toStdString());
        // Files with fewer than five tokens are taken as unrelated and ignored; from five on, a
        // name that breaks the pattern throws.
        if (tokens.size() < 5)
            continue;
        const std::string image = mImagePrefix + "/" + stem + file.extension().string();
        // Empties the map before throwing, so no half-read set of keys is left. It does not
        // return, which is why note and x can be dereferenced after their checks.
        const auto fail = [&](const char* text) {
            mKeys.clear();
            CORVANE_THROW(text + file.string());
        };
        if (tokens[0] != "key" || tokens[3] != "bounds")
            fail(kMalformed);
        const std::optional<int> note = ReadIntegerText(tokens[2]);
        if (!note)
            fail(kMalformed);
        // Comes before mKeys[*note], which would create an entry. A folder may therefore hold more
        // notes than this keyboard shows, but their names must still pass the checks above.
        if (*note < mSettings.firstNote || *note >= mSettings.firstNote + mSettings.keyCount)
            continue;
        KeyInfo& info = mKeys[*note];
        const bool up = tokens[1] == "up";
        if (!up && tokens[1] != "down")
            fail(kMalformed);
        std::string* field = up ? &info.upImage : &info.downImage;
        // Seven tokens mean that the last one names a part. The top part shares the fields of an
        // undivided key, so only the bottom needs fields of its own.
        if (tokens.size() == 7)
        {
            // Only an up image switches the whole keyboard to two-part handling, which also
            // changes how drags and releases work.
            if (up)
                mTwoPartKeys = true;
            if (tokens[6] == "bottom")
                field = up ? &info.upImageBottom : &info.downImageBottom;
            else if (tokens[6] != "top")
                fail(kMalformedPart);
        }
        const std::optional<int> x = ReadIntegerText(tokens[4]);
        if (!x)
            fail(kMalformed);
        *field = image;
        (up ? info.upX : info.downX) = static_cast<int>(static_cast<float>(*x) * mSettings.keyScaleX);
    }
}

void Keyboard::UpdateLayout()
{
    try
    {
        // The order matters: the listeners are removed while the keys exist, then the children are
        // deleted, then BuildKeys replaces the pointers that this left dangling. The final bounds
        // pass needs the new keys.
        Unlisten();
        DeleteAllNamedChildren();
        BuildKeys();
        UpdateChildrenBounds();
    }
    catch (const CException& e)
    {
        // The keys are made in the GUI's last phase: a failure leaves this
        // keyboard without keys, the rest of the editor stands.
        CLOG("gui", CLog::kError, getName().toStdString(), ": ", e.Message());
        // The entries stay but lose their pointers, so later geometry and note calls find null and
        // stop instead of reaching deleted keys.
        for (auto& [note, info] : mKeys)
            info.key = info.bottomKey = nullptr;
        DeleteAllNamedChildren();
    }
}

// Creates the components in ascending note order; the key at position i is bound to parameter
// firstParamId + i.
void Keyboard::BuildKeys()
{
    for (auto& [note, info] : mKeys)
        info.key = info.bottomKey = nullptr;
    if (mKeys.empty())
        return;
    const KeyInfo& first = mKeys.begin()->second;
    // Moves the first key to the left edge. With downX 40 and upX 42 the offset is 40, leaving 0
    // and 2; on a later rebuild the minimum is already 0, so nothing shifts twice.
    mOffsetX = std::min(first.downX, first.upX);
    const int n = static_cast<int>(mKeys.size());
    int i = 0;
    for (auto& [note, info] : mKeys)
    {
        info.downX -= mOffsetX;
        info.upX -= mOffsetX;
        const std::string name = getName().toStdString() + "_" + std::to_string(note);
        // Both parts of a key are made here with the same note and the same parameter, so they
        // show the same state and a press on either plays the same note.
        const auto make = [&](const std::string& keyName, const std::string& down, const std::string& up) {
            auto key = std::make_unique<KeyboardKey>(keyName, note, mGenerator, mSettings.firstParamId + i);
            key->SetImage("img-on", down, true);
            key->SetImage("img-hover-on", down, true);
            key->SetImage("img-off", up, true);
            key->SetImage("img-hover-off", up, true);
            key->AddListener(this);
            // For JUCE, -1 inserts in front of the existing siblings and 0 behind them. With
            // transparency and four keys, the first two each go in front and the last two each go
            // behind; without it, lower notes lie over higher ones.
            addAndMakeVisible(key.get(), mSettings.transparency && i < n / 2 ? -1 : 0);
            int w = 0;
            int h = 0;
            key->GetImageSize("img-off", w, h);
            key->setBounds(info.upX, 0, w, h);
            // Shows the parameter's present value at once, so a key whose note is already held
            // starts out pressed.
            key->UpdateViewFromModel(mSettings.firstParamId + i);
            KeyboardKey* raw = key.get();
            // Ownership passes to the named children here; the raw pointer kept in mKeys is valid
            // until they are deleted.
            AddNamedChild(key.release());
            return raw;
        };
        info.key = make(name, info.downImage, info.upImage);
        if (mTwoPartKeys && !info.downImageBottom.empty())
            info.bottomKey = make(name + "_Bottom", info.downImageBottom, info.upImageBottom);
        ++i;
    }
    if (mTwoPartKeys)
        ArrangeTwoPartKeys();
}

void Keyboard::ArrangeTwoPartKeys()
{
    const int f = mKeys.begin()->first;
    const int n = static_cast<int>(mKeys.size());
    // Notes outside the keyboard and parts that were not built are ignored, so the stacking order
    // can be walked without checking which keys exist.
    const auto front = [this](int note, bool bottom) {
        const auto found = mKeys.find(note);
        if (found == mKeys.end())
            return;
        if (KeyboardKey* key = bottom ? found->second.bottomKey : found->second.key)
            key->toFront(true);
    };
    BringTwoPartKeysToFront(f, n, front);
}

void Keyboard::UpdateChildrenBounds()
{
    // Runs first because FitKeysToHeight reads the x positions it leaves and then overwrites the
    // keys' sizes.
    SmartComponent::UpdateChildrenBounds();
    FitKeysToHeight();
}

void Keyboard::FitKeysToHeight()
{
    const float height = static_cast<float>(getHeight());
    for (auto& [note, info] : mKeys)
    {
        if (info.key == nullptr || info.key->getWidth() <= 0)
            continue;
        // Both states share one x, so pressing a key can change its size but not its left edge.
        info.pressedX = info.restX = info.key->getX();
        // Scales an image to the keyboard's height and keeps its proportions: 40 × 200 at height
        // 100 gives 20 × 100. If the image has no size, the previous width and height stay.
        const auto fit = [&](const char* image, int& w, int& h) {
            int iw = 0;
            int ih = 0;
            if (!info.key->GetImageSize(image, iw, ih) || ih <= 0)
                return;
            const float scale = height / static_cast<float>(ih);
            w = static_cast<int>(static_cast<float>(iw) * scale);
            h = static_cast<int>(static_cast<float>(ih) * scale);
        };
        fit("img-on", info.pressedWidth, info.pressedHeight);
        fit("img-off", info.restWidth, info.restHeight);
        ApplyKeyGeometry(note, false);
    }
    if (!mSettings.adjustSpacing)
        return;
    // Semitones from a white key down to the next white key, 0 for black keys: note 62 is paired
    // with 60, note 65 with 64.
    static constexpr int kBelow[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};
    std::vector<std::pair<int, int>> pairs;
    int smallest = 1000;
    for (auto& [note, info] : mKeys)
    {
        if (IsBlackNote(note) || info.key == nullptr || info.key->getWidth() <= 0)
            continue;
        const auto lower = mKeys.find(note - kBelow[note % 12]);
        if (kBelow[note % 12] == 0 || lower == mKeys.end())
            continue;
        // The gap runs from the lower key's right edge to this key's left edge, in pressed widths,
        // and is negative when the two overlap.
        const int gap = info.pressedX - (lower->second.pressedWidth + lower->second.pressedX);
        pairs.emplace_back(lower->first, gap);
        smallest = std::min(smallest, gap);
    }
    // All gaps are brought to the smallest one found, but not below minimalSpacing.
    const int target = std::max(mSettings.minimalSpacing, smallest);
    for (const auto& [lower, gap] : pairs)
        if (gap != target)
        {
            KeyInfo& info = mKeys[lower];
            // Only the lower key's width changes, so x positions and the other measured gaps stay
            // valid. Gap 5 with target 2 widens it by 3; gap -3 with target 0 narrows it by 3.
            info.pressedWidth += gap - target;
            info.restWidth += gap - target;
            ApplyKeyGeometry(lower, false);
        }
}

void Keyboard::ApplyKeyGeometry(int note, bool pressed)
{
    const auto found = mKeys.find(note);
    if (found == mKeys.end() || found->second.key == nullptr)
        return;
    const KeyInfo& info = found->second;
    const juce::Rectangle<int> bounds = pressed ? juce::Rectangle<int>(info.pressedX, 0, info.pressedWidth,
                                                                       info.pressedHeight)
                                                : juce::Rectangle<int>(info.restX, 0, info.restWidth, info.restHeight);
    info.key->setBounds(bounds);
    // The bottom part takes the very same rectangle, computed from the images of the key's main
    // part.
    if (mTwoPartKeys && info.bottomKey != nullptr)
        info.bottomKey->setBounds(bounds);
}

void Keyboard::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    if (auto* key = dynamic_cast<KeyboardKey*>(component))
        ApplyKeyGeometry(key->GetNote(), on);
}

// Maps 0 to 127 onto 0 to 1, so 127 writes 1 and 0 releases the key. BeginEdit and EndEdit enclose
// the write so that it counts as one complete edit.
void Keyboard::SendKeyVelocity(KeyboardKey& key, int velocity)
{
    const float value = static_cast<float>(velocity) * (1.0f / 127.0f);
    CLOG("gui_event", CLog::kNotice, "Keyboard key clicked, param:", key.GetParamName(-1), " velocity:", value);
    IParameterController& controller = key.GetParameterControllerAt(0);
    controller.BeginEdit();
    key.SetValueOnActive(value, true);
    controller.EndEdit();
}

// parentKey is the note of the key where the mouse went down; during a drag it differs from note.
// An unknown note is logged and leaves no record.
void Keyboard::NoteOnMouse(std::uint32_t note, int velocity, std::uint32_t parentKey)
{
    const auto found = mKeys.find(static_cast<int>(note));
    if (found == mKeys.end() || found->second.key == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, "Midi Note sent not enabled on Keyboard", CLog::Var("inKeyNum", note),
                     CLog::Var("inParentKey", parentKey));
        return;
    }
    // Sets only the note: in two-part mode the last drag position in the same record must survive.
    mMouseNotes[parentKey].note = static_cast<int>(note);
    SendKeyVelocity(*found->second.key, velocity);
}

void Keyboard::NoteOffMouse(std::uint32_t parentKey)
{
    const auto sounding = mMouseNotes.find(parentKey);
    // Without a record the note is -1, which no key has, so the call ends in the error below.
    const int note = sounding != mMouseNotes.end() ? sounding->second.note : -1;
    const auto found = mKeys.find(note);
    if (found == mKeys.end() || found->second.key == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, "Midi Note sent not enabled on Keyboard", CLog::Var("inParentKey", parentKey));
        return;
    }
    SendKeyVelocity(*found->second.key, 0);
    // In two-part mode the record outlives the release, because a drag goes on using its position;
    // onSmartComponentMouseUp erases it.
    if (!mTwoPartKeys)
        mMouseNotes.erase(parentKey);
}

void Keyboard::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    const float r = e.position.y / static_cast<float>(key->getHeight());
    const int velocity = VelocityOf(key->IsBlack() ? 2.0f * r : r);
    const auto note = static_cast<std::uint32_t>(key->GetNote());
    NoteOnMouse(note, velocity, note);
    if (mTwoPartKeys)
    {
        // Stored relative to the keyboard, since the drag compares positions across keys.
        const juce::Point<int> at = e.getEventRelativeTo(this).getPosition();
        MouseNote& record = mMouseNotes[note];
        record.lastX = at.x;
        record.lastY = at.y;
    }
}

void Keyboard::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    const auto note = static_cast<std::uint32_t>(key->GetNote());
    NoteOffMouse(note);
    if (mTwoPartKeys)
        mMouseNotes.erase(note);
}

void Keyboard::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    auto* parent = dynamic_cast<KeyboardKey*>(component);
    if (parent == nullptr)
        return;
    // JUCE keeps sending drag events to the key that was pressed, so the position is moved into
    // keyboard coordinates to find the key now under the pointer.
    const juce::Point<int> p = e.getPosition() + parent->getPosition();
    auto* target = dynamic_cast<KeyboardKey*>(getComponentAt(p));
    const auto record = mMouseNotes.find(static_cast<std::uint32_t>(parent->GetNote()));
    // Over a spot without a key, or when no note was started, nothing changes and the current note
    // goes on sounding.
    if (target == nullptr || record == mMouseNotes.end())
        return;
    MouseNote& sounding = record->second;
    const int c = sounding.note;
    const int d = target->GetNote();
    // Undivided keys change as soon as the pointer is over another note.
    if (!mTwoPartKeys)
    {
        if (d != c)
            ChangeDraggedNote(*parent, *target, e, c);
        return;
    }
    // Two-part keys need a minimum travel, which keeps the note from flickering at a border. A
    // drag margin of 10 at scale 1.25 gives 12.5, rounded up to 13.
    const int margin = static_cast<int>(std::ceil(static_cast<float>(mSettings.dragMargin) * GetScale()));
    // The pointer must have moved towards the new note. With lastX 100 and margin 13, a higher
    // note needs x of at least 114, a lower one at most 86.
    const bool sideways = (d > c && p.x > sounding.lastX + margin) || (d < c && p.x < sounding.lastX - margin);
    // From a black key down to a white one, or the reverse below, vertical travel is enough, as
    // the two lie above each other.
    const bool down = !IsBlackNote(d) && IsBlackNote(c) && p.y - target->getY() > sounding.lastY + margin;
    const bool up = IsBlackNote(d) && !IsBlackNote(c) && p.y - target->getY() < sounding.lastY - margin;
    if (d != c && (sideways || down || up))
    {
        // The reference point moves only when the note changes, so slow movements add up until
        // they pass the margin.
        sounding.lastX = p.x;
        sounding.lastY = p.y;
        ChangeDraggedNote(*parent, *target, e, c);
    }
}

void Keyboard::ChangeDraggedNote(KeyboardKey& parent, KeyboardKey& target, const juce::MouseEvent& e, int sounding)
{
    CLOG("gui_event", CLog::kNotice, "Drag kbd - release note ", sounding);
    const auto parentNote = static_cast<std::uint32_t>(parent.GetNote());
    // Must come before NoteOnMouse, which overwrites the record: in the other order the new note
    // would be released and the old one would hang.
    NoteOffMouse(parentNote);
    const int velocity = VelocityOf(e.position.y / static_cast<float>(target.getHeight()));
    CLOG("gui_event", CLog::kNotice, "Drag event from ", parent.GetNote(), " to ", target.GetNote(),
         "(velo:", velocity, ")");
    // Filed under the pressed key, not the target, so that further drags and the final mouse up
    // find this note.
    NoteOnMouse(static_cast<std::uint32_t>(target.GetNote()), velocity, parentNote);
}

} // namespace Corvane::JuceCorvaneLib
