/*
 * Builds a playable keyboard from a folder of key images and turns mouse presses and drags into
 * note velocities. The constructor scans the folder into mKeys and throws if the notes do not
 * match the settings; the key components are made later, in UpdateLayout(). mTransformed holds
 * them at the images' natural size and is scaled to fit, while mKeys keeps plain pointers to them,
 * so Unlisten() has to run before they are deleted. Mouse events come back through the listener
 * callbacks, with mDrags recording which note each pressed key currently sounds. A toggled key
 * also moves its right neighbour to another position.
 */
#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboard.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboardKey.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kMalformed =
    "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";

bool IsBlack(int note)
{
    return IKeyboard::IsBlackNote(note);
}

/** Where a file of a note folder goes: its part, position index and x. */
struct PositionFile
{
    bool lower = false;
    int position = 0;
    int x = 0;
};

// Reads "lower_pos_3_x_120.png" as lower part, position 3, x 120, and "pos_3_x_120.png" as the
// same position of the upper part. In the five-field form a first field other than "lower" also
// means the upper part. Other shapes give nullopt.
std::optional<PositionFile> ClassifyPositionFile(const std::string& fileName)
{
    const std::vector<std::string> f = stlutils::Split(RemoveExtension(fileName), "_");
    // Four fields is the shortest valid form, and this check is what makes the reads of f[2] and
    // f[3] below valid.
    if (f.size() < 4)
        return std::nullopt;
    PositionFile file;
    std::size_t p = 0;
    std::size_t x = 0;
    if (f.size() >= 5 && f[1] == "pos" && f[3] == "x")
    {
        file.lower = f[0] == "lower";
        p = 2;
        x = 4;
    }
    else if (f[0] == "pos" && f[2] == "x")
    {
        p = 1;
        x = 3;
    }
    else
    {
        return std::nullopt;
    }
    // A note holds eight positions; any other number names none of them.
    const std::optional<long long> position =
        ReadIntegerText(std::string_view(f[p]), 1, EightPositionsKeyboardKey::kPositions);
    // The x may be negative. Limiting it to the int range here keeps the cast below from losing
    // digits.
    const std::optional<long long> left = ReadIntegerText(std::string_view(f[x]), INT_MIN, INT_MAX);
    if (!position || !left)
        return std::nullopt;
    file.position = static_cast<int>(*position);
    file.x = static_cast<int>(*left);
    return file;
}
} // namespace

EightPositionsKeyboard::EightPositionsKeyboard(const std::string& name, const Settings& settings,
                                               DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mSettings(settings),
      mGenerator(generator),
      mTransformed(std::make_unique<DeclarativeUI::SmartComponent>(name + "_Transformed"))
{
    const std::string folder = stlutils::ReplaceAll(settings.imagePath, CorvaneImageManager::kSizePlaceholder,
                                          CorvaneImageManager::GetInstance().GetSizeValue());
    // Receives the root under which the folder was found, so root plus folder is the path to scan.
    // The marker file only locates the folder; its content is not read here.
    std::string searchFolder;
    // Without "info.txt" no notes are found and the count check below tells.
    if (Resources::GetInstance().FindFile(folder + "/info.txt", searchFolder, true))
        FillMapKeysInfos(searchFolder + folder);
    // The scan drops notes outside the declared range, so a matching count means that range has no
    // gaps: midiFirst 36 with 3 keys needs exactly 36, 37 and 38. CreateKeys() relies on this when
    // it numbers the parameters.
    if (static_cast<int>(mKeys.size()) != settings.nbKeys)
        CORVANE_THROW("Nb keys in xml (" + std::to_string(settings.nbKeys) + ") is different of nb resources files (" +
                      std::to_string(mKeys.size()) + ")");
    if (!mKeys.empty() && mKeys.begin()->first != settings.midiFirst)
        CORVANE_THROW("Midi Note found in xml (" + std::to_string(settings.midiFirst) + ") is not in the file (" +
                      std::to_string(mKeys.begin()->first) + ")");
}

EightPositionsKeyboard::~EightPositionsKeyboard()
{
    // The keys still exist at this point, because mTransformed is a member and is destroyed only
    // after this body has run.
    Unlisten();
}

void EightPositionsKeyboard::Unlisten()
{
    for (auto& [note, info] : mKeys)
        for (EightPositionsKeyboardKey* part : {info.upperPart, info.lowerPart})
            if (part != nullptr)
                part->RemoveListener(this);
}

std::unique_ptr<EightPositionsKeyboard> EightPositionsKeyboard::Create(XmlNode& node, const std::string& name,
                                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const NodeReader r = NodeReader::For(node, context);
    // Turns a missing attribute into an exception that names it, so the reads below never go on
    // with a made-up default.
    const auto required = [&](const char* attribute) {
        const std::optional<std::string> text = r.Expanded(attribute);
        if (!text)
            CORVANE_THROW("Attribute (" + std::string(attribute) + ") required not defined");
        return *text;
    };
    Settings settings;
    settings.imagePath = required("img-path");
    const auto note = [&](const char* attribute, int highest) {
        return XMLUtils::ReadTextInRange<int>(required(attribute), attribute, context.GetDoubleConstants(), 0, highest);
    };
    settings.midiFirst = note("midi-first", 127);
    // The limit is 128 and not 127 because this is a count: notes 0 to 127 make 128 keys.
    settings.nbKeys = note("nb-keys", 128);
    // Internal parameters have negative ids: only -1 means none.
    settings.firstParamId = params.paramIndex != -1 ? params.paramIndex
                                                    : (params.paramIndices.empty() ? -1 : params.paramIndices[0]);
    settings.scaleKeysPosX = r.Float("scale-keys-pos-x", 1.0f);
    settings.transparency = r.Int("transparency", 0) > 0;
    // Left unset when the attribute is absent, so that UpdateAfterChildrenLoading() can tell "not
    // given" from a given height and leave the ratio to be measured from an image.
    if (r.Has("black-key-height"))
        settings.blackKeyHeight = r.Int("black-key-height", 0);
    return std::make_unique<EightPositionsKeyboard>(name, settings, &builder);
}

void EightPositionsKeyboard::FillMapKeysInfos(const std::string& folder)
{
    mKeys.clear();
    const std::string& size = CorvaneImageManager::GetInstance().GetSizeValue();
    std::vector<FolderEntry> entries = ListFolderEntries(folder);
    // Listed in name order, so the scan stops at the same place everywhere.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    const int last = mSettings.midiFirst + mSettings.nbKeys - 1;
    for (const FolderEntry& entry : entries)
    {
        // Plain files beside the key folders, such as info.txt, are passed over.
        if (entry.status != PathStatus::kFolder)
            continue;
        const std::vector<std::string> fields = stlutils::Split(entry.name, "_");
        if (fields.empty() || fields[0] != "key")
        {
            CLOG("gui", CLog::kError, "Folder found in EightPositionsKeyboard path is not a key : ", entry.name);
            // Ends the scan without throwing. Keys already read stay, those sorted after this
            // folder are missed, and the constructor's count check then reports the shortage.
            break;
        }
        const std::optional<long long> read =
            fields.size() < 2 ? std::nullopt : ReadIntegerText(std::string_view(fields[1]), 0, 127);
        if (!read)
            CORVANE_THROW("EightPositionsKeyboard key folder is not key_<MIDI note> : " + folder + "/" + entry.name);
        const int note = static_cast<int>(*read);
        // Skips rather than stops, because the order is that of text and not of numbers: "key_100"
        // comes before "key_36", so a note out of range says nothing about the ones after it.
        if (note < mSettings.midiFirst || note > last)
            continue;
        KeyInfo& info = mKeys[note];
        const std::string noteFolder = folder + "/" + entry.name;
        std::vector<FolderEntry> files = ListFolderEntries(noteFolder);
        std::sort(files.begin(), files.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        for (const FolderEntry& file : files)
        {
            const std::string path = noteFolder + "/" + file.name;
            const std::optional<PositionFile> position = ClassifyPositionFile(file.name);
            // One unreadable name in a note folder fails the whole scan and, through it, the
            // constructor.
            if (!position)
                CORVANE_THROW(kMalformed + path);
            // Positions count from 1 in file names and from 0 in the arrays, so position 3 goes to
            // slot 2. ClassifyPositionFile() has already limited it to the array size.
            const auto index = static_cast<std::size_t>(position->position - 1);
            // Kept with the placeholder, so the images follow size changes.
            (position->lower ? info.lowerPaths : info.upperPaths)[index] =
                stlutils::ReplaceAll(path, size, CorvaneImageManager::kSizePlaceholder);
            // Both parts of a position share this x. Files are read in name order, so when the two
            // names differ in x, the one read last decides.
            info.xOffsets[index] = position->x;
        }
    }
}

EightPositionsKeyboardKey* EightPositionsKeyboard::GetUpperPart(int note) const
{
    const auto found = mKeys.find(note);
    return found == mKeys.end() ? nullptr : found->second.upperPart;
}

EightPositionsKeyboardKey* EightPositionsKeyboard::GetLowerPart(int note) const
{
    const auto found = mKeys.find(note);
    return found == mKeys.end() ? nullptr : found->second.lowerPart;
}

// Returns the note the press sounds now, which after a drag is no longer the key it began on.
int EightPositionsKeyboard::GetSoundingNote(int parentNote) const
{
    const auto found = mDrags.find(parentNote);
    return found == mDrags.end() ? -1 : found->second.note;
}

void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // A configured height fixes the ratio and stops any later measuring: 90 in a keyboard 150 high
    // gives 0.6. With no height yet, the ratio stays unknown and the first black key played is
    // measured instead.
    if (mSettings.blackKeyHeight && getHeight() > 0)
    {
        mBlackKeyRatio = static_cast<float>(*mSettings.blackKeyHeight) / static_cast<float>(getHeight());
        mBlackKeyRatioKnown = true;
    }
}

void EightPositionsKeyboard::UpdateLayout()
{
    try
    {
        // Has to come before the deletion: mKeys holds plain pointers, and after the next line
        // they would point at destroyed keys.
        Unlisten();
        mTransformed->DeleteAllNamedChildren();
        CreateKeys();
    }
    catch (const CException& e)
    {
        // The keys are made in the GUI's last phase: a failure leaves this
        // keyboard without keys, the rest of the editor stands.
        CLOG("gui", CLog::kError, getName().toStdString(), ": ", e.Message());
        // After a throw, keys not yet handed to mTransformed are already destroyed, and notes the
        // loop had not reached may still point at keys of an earlier build. Clearing all the
        // pointers keeps Unlisten() and the lookups away from them.
        for (auto& [note, info] : mKeys)
            info.upperPart = info.lowerPart = nullptr;
        mTransformed->DeleteAllNamedChildren();
    }
}

void EightPositionsKeyboard::CreateKeys()
{
    CorvaneImageManager& images = CorvaneImageManager::GetInstance();
    const std::string name = getName().toStdString();
    // Owns the new keys until they are handed to mTransformed at the end, so a throw in between
    // deletes them.
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> made;
    mNaturalWidth = -1;
    int k = 0;
    for (auto& [note, info] : mKeys)
    {
        info.upperPart = info.lowerPart = nullptr;
        // mKeys is sorted by note, so ids rise with the notes: with firstParamId 100 and midiFirst
        // 36, note 38 gets 102. Both parts of a note share one id.
        const int paramId = mSettings.firstParamId + k;
        std::unique_ptr<EightPositionsKeyboardKey> lower;
        // Only a white note whose first position has a lower image gets a second part; otherwise
        // lowerPart stays null, and the code that walks both parts tests for that.
        if (!IsBlack(note) && !info.lowerPaths[0].empty())
            lower = std::make_unique<EightPositionsKeyboardKey>(name + "_" + std::to_string(note) + "_Lower", note,
                                                                mGenerator, paramId);
        auto upper = std::make_unique<EightPositionsKeyboardKey>(name + "_" + std::to_string(note) + "_Upper", note,
                                                                 mGenerator, paramId);
        // Stops at the first position without an upper image, so with files for 1, 2 and 4 only 1
        // and 2 are used.
        for (std::size_t j = 0; j < info.upperPaths.size() && !info.upperPaths[j].empty(); ++j)
        {
            upper->AddPositionPath(info.upperPaths[j]);
            if (lower != nullptr)
                lower->AddPositionPath(info.lowerPaths[j]);
            int w = 0;
            int h = 0;
            images.GetImageSize(info.upperPaths[j], w, h, true);
            info.widths[j] = w;
            info.upperHeights[j] = h;
            if (!info.lowerPaths[j].empty())
                info.lowerHeights[j] = h;
            // The natural width is the furthest right edge over all positions of all keys: an
            // image 40 wide at x 700 makes it at least 740.
            mNaturalWidth = std::max(mNaturalWidth, info.xOffsets[j] + w);
        }
        info.upperPart = upper.get();
        info.lowerPart = lower.get();
        made.push_back(std::move(upper));
        if (lower != nullptr)
            made.push_back(std::move(lower));
        ++k;
    }

    addAndMakeVisible(mTransformed.get());
    const int count = static_cast<int>(mKeys.size());
    int i = 0;
    for (auto& [note, info] : mKeys)
    {
        for (EightPositionsKeyboardKey* part : {info.upperPart, info.lowerPart})
        {
            if (part == nullptr)
                continue;
            part->AddListener(this);
            // An index of -1 adds in front and 0 at the back. With transparency and four keys, the
            // order from back to front becomes 4th, 3rd, 1st, 2nd, so keys near the middle cover
            // those further out. Without it, lower notes cover higher ones.
            mTransformed->addAndMakeVisible(part, mSettings.transparency && i < count / 2 ? -1 : 0);
            part->UpdateViewFromModel(part->GetParamIdFromIdx(0));
        }
        UpdateKeyLayout(note);
        ++i;
    }
    // release() hands each key over to mTransformed, whose DeleteAllNamedChildren() removes them
    // on the next build.
    for (auto& part : made)
        mTransformed->AddNamedChild(part.release());

    // The height is divided by the scale because the transform shrinks or stretches it again: 300
    // at a scale of 0.5 gives 600. The small floor prevents a division by zero.
    mTransformed->setBounds(0, 0, std::max(mNaturalWidth, 0),
                            static_cast<int>(static_cast<float>(getHeight()) / std::max(GetScale(), 1e-6f)));
    LayoutKeys();

    if (mKeys.empty())
        return;
    // Done last, since it changes the stacking that the loop above set up. A part that does not
    // exist is skipped.
    BringTwoPartKeysToFront(mSettings.midiFirst, count, [this](int note, bool lower) {
        if (EightPositionsKeyboardKey* part = lower ? GetLowerPart(note) : GetUpperPart(note))
            part->toFront(true);
    });
}

void EightPositionsKeyboard::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayoutKeys();
}

void EightPositionsKeyboard::LayoutKeys()
{
    // The width is -1 until CreateKeys() has measured the images, and bounds may change before
    // that. Returning here also avoids dividing by zero below.
    if (mNaturalWidth <= 0)
        return;
    for (auto& [note, info] : mKeys)
    {
        UpdateKeyLayout(note);
        for (EightPositionsKeyboardKey* part : {info.upperPart, info.lowerPart})
            if (part != nullptr)
                part->LoadPositionImage();
    }
    // A keyboard 800 wide with images 1600 wide gives 0.5. The drag handler uses the same factor
    // to find the key under the pointer, so the two have to stay in step.
    mScale = static_cast<float>(getWidth()) / static_cast<float>(mNaturalWidth);
    mTransformed->setTransform(juce::AffineTransform::scale(mScale * mSettings.scaleKeysPosX));
    mTransformed->repaint();
    repaint();
}

// Gives a note's parts the bounds of their current position. Offsets and sizes differ between
// positions, so this has to follow any change of a pressed state.
void EightPositionsKeyboard::UpdateKeyLayout(int note)
{
    const auto found = mKeys.find(note);
    if (found == mKeys.end() || found->second.upperPart == nullptr)
        return;
    const KeyInfo& info = found->second;
    info.upperPart->UpdatePosition();
    if (info.lowerPart != nullptr)
        info.lowerPart->UpdatePosition();
    // The upper part's position sets the bounds of both parts, so the two halves of a key stay
    // aligned. The clamp keeps the index inside the eight slots.
    const auto p = static_cast<std::size_t>(std::clamp(info.upperPart->GetPosition(), 0, 7));
    info.upperPart->setBounds(info.xOffsets[p], 0, info.widths[p], info.upperHeights[p]);
    if (info.lowerPart != nullptr)
        info.lowerPart->setBounds(info.xOffsets[p], 0, info.widths[p], info.lowerHeights[p]);
}

int EightPositionsKeyboard::ComputeVelocity(bool blackKey, bool plain, int y, int height) const
{
    if (!blackKey || plain)
        return PlainVelocity(y, height);
    // With a black key ratio of 0.6, a press at y 60 of 200 is 0.3 of the image but 0.5 of the
    // visible key, and the velocity comes from 0.5. A height of zero counts as a press at the very
    // bottom.
    const float ratio = height > 0 ? static_cast<float>(y) / static_cast<float>(height) : 1.0f;
    return VelocityOfRatio(ratio / mBlackKeyRatio);
}

void EightPositionsKeyboard::MeasureBlackKeyRatio(const EightPositionsKeyboardKey& part)
{
    // The black key's visible length: the first clear row below its body.
    mBlackKeyRatio = 1.0f;
    const juce::Image& image = part.GetCurrentImage();
    if (image.isValid())
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
        // Clear rows above the key do not count: the search needs an opaque row first, then takes
        // the next fully clear one. In an image 200 high whose first such row is 120, the ratio is
        // 0.6. If none follows, it stays 1.
        bool seenOpaque = false;
        for (int row = 10; row < image.getHeight(); ++row)
        {
            bool opaque = false;
            for (int x = 0; x < image.getWidth() && !opaque; ++x)
                opaque = pixels.getPixelColour(x, row).getAlpha() != 0;
            if (opaque)
                seenOpaque = true;
            else if (seenOpaque)
            {
                mBlackKeyRatio = static_cast<float>(row) / static_cast<float>(image.getHeight());
                break;
            }
        }
    }
    // Set even when no image was valid, so the measuring happens once and is not repeated on each
    // press.
    mBlackKeyRatioKnown = true;
}

void EightPositionsKeyboard::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent& e)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (part == nullptr)
        return;
    const int note = part->GetNote();
    if (!mBlackKeyRatioKnown && part->IsBlack())
        MeasureBlackKeyRatio(*part);
    const juce::Point<int> at = e.getPosition();
    const int velocity = ComputeVelocity(part->IsBlack(), false, at.y, part->getHeight());
    NoteOnMouse(note, velocity, note);
    // NoteOnMouse() has just recorded the note under this key. The point is stored in
    // mTransformed's coordinates, not the key's, so that a drag can compare it across keys.
    DragState& drag = mDrags[note];
    drag.lastX = part->getX() + at.x;
    drag.lastY = part->getY() + at.y;
}

void EightPositionsKeyboard::NoteOnMouse(int note, int velocity, int parentNote)
{
    EightPositionsKeyboardKey* part = GetUpperPart(note);
    if (part == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, "Midi Note sent not enabled on EightPositionsKeyboard",
                     CLog::Var("inKeyNum", note), CLog::Var("inParentKey", parentNote));
        return;
    }
    // Filed under the key where the press began, so a press on 60 dragged to 64 is entry 60 with
    // note 64, and the release can find it.
    mDrags[parentNote].note = note;
    // The upper part takes the velocity for the whole note, even when the lower part was the one
    // clicked.
    part->SetVelocity(velocity);
}

void EightPositionsKeyboard::NoteOffMouse(int parentNote)
{
    // Without a recorded press this is -1, which no key has, so the call ends in the error log
    // below.
    const int note = GetSoundingNote(parentNote);
    EightPositionsKeyboardKey* part = GetUpperPart(note);
    if (part == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, "Midi Note sent not enabled on EightPositionsKeyboard",
                     CLog::Var("key", note));
        return;
    }
    part->SetVelocity(0);
}

void EightPositionsKeyboard::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent&)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (part == nullptr)
        return;
    // Has to precede the erase, because the sounding note is looked up in that record.
    NoteOffMouse(part->GetNote());
    mDrags.erase(part->GetNote());
}

void EightPositionsKeyboard::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent& e)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (part == nullptr)
        return;
    // While a button is held, the toolkit keeps sending drags to the key first pressed, so the
    // point is relative to that key and must be moved into mTransformed's coordinates.
    const int x = part->getX() + e.getPosition().x;
    const int y = part->getY() + e.getPosition().y;
    const float factor = mScale * mSettings.scaleKeysPosX;
    // getComponentAt() expects the keyboard's own scaled coordinates: x 230 among the keys at a
    // factor of 0.5 is looked up at 115.
    const juce::Point<int> inKeyboard(static_cast<int>(static_cast<float>(x) * factor),
                                      static_cast<int>(static_cast<float>(y) * factor));
    auto* target = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(inKeyboard));
    const auto found = mDrags.find(part->GetNote());
    if (target == nullptr || found == mDrags.end())
        return;
    DragState& drag = found->second;
    const int o = drag.note;
    const int m = target->GetNote();
    // Keys are laid out with their top at 0, so this value and lastY are measured from the same
    // origin.
    const int yInTarget = y - target->getY();
    // The note changes only when the pointer moves towards the new key: right for a higher note,
    // left for a lower one, down from black to white, up from white to black. Staying on the same
    // note meets none of these, so it is not struck again.
    const bool switchTo = (m > o && x > drag.lastX) || (m < o && x < drag.lastX) ||
                          (!IsBlack(m) && IsBlack(o) && yInTarget > drag.lastY) ||
                          (IsBlack(m) && !IsBlack(o) && yInTarget < drag.lastY);
    if (!switchTo)
        return;
    // Updated only when the note changes, so the direction is judged from the point where the
    // current note began and not from the previous drag event.
    drag.lastX = x;
    drag.lastY = y;
    const int g = part->GetNote();
    CLOG("gui_event", CLog::kNotice, "Drag kbd - release note ", o);
    // Has to run before NoteOnMouse(), which overwrites the recorded note. On a drag from 60 over
    // 62 to 64, entry 60 still says 62 here, so 62 is the one released.
    NoteOffMouse(g);
    if (!mBlackKeyRatioKnown && target->IsBlack())
        MeasureBlackKeyRatio(*target);
    const int velocity = ComputeVelocity(target->IsBlack(), false, yInTarget, target->getHeight());
    CLOG("gui_event", CLog::kNotice, "Drag event from ", g, " to ", m, "(velo:", velocity, ")");
    NoteOnMouse(m, velocity, g);
}

// Tells a note that the white or black key to its left went down or up. A note past the end of the
// keyboard is ignored, so callers need not check for the last key.
void EightPositionsKeyboard::SetLeftPressed(int note, bool white, bool on)
{
    const auto found = mKeys.find(note);
    if (found == mKeys.end())
        return;
    // Each part holds its own left-key state, so both are told; otherwise the halves of one key
    // could show different positions.
    for (EightPositionsKeyboardKey* part : {found->second.upperPart, found->second.lowerPart})
    {
        if (part == nullptr)
            continue;
        if (white)
            part->SetLeftWhitePressed(on);
        else
            part->SetLeftBlackPressed(on);
        part->UpdatePosition();
    }
    UpdateKeyLayout(note);
}

void EightPositionsKeyboard::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (part == nullptr)
        return;
    const int a = part->GetNote();
    part->UpdatePosition();
    UpdateKeyLayout(a);
    // A black key affects the white key right after it: 61 updates 62.
    if (IsBlack(a))
    {
        SetLeftPressed(a + 1, false, on);
        return;
    }
    // A white key affects the next white key, stepping over a black one: 60 updates 62, as 61 is
    // black, while 64 updates 65.
    SetLeftPressed(IsBlack(a + 1) ? a + 2 : a + 1, true, on);
}

} // namespace Corvane::JuceCorvaneLib
