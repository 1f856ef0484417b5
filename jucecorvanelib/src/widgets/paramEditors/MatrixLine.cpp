// A matrix row: reading its element (images, mask, columns), clicks that
// toggle one bit of the parameter, its cells' drawing.
#include "jucecorvanelib/src/widgets/paramEditors/MatrixLine.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Draws and edits one row of on/off cells whose states are the bits of a single integer parameter.
// Create reads the element into a mask, a column count and two images, then checks that the
// parameter has enough values for the mask. UpdateChildrenBounds must run before clicks mean
// anything, since it sets the cell size and column step that ColumnAt and Draw share. A click goes
// through ColumnAt, flips one bit with ReadBits and WriteBits, and the row is repainted when
// UpdateViewFromModel is called.
int LowBits(int count)
{
    // A count of 3 gives 7. Counts from 31 up take the constant, because shifting a signed 1 that
    // far would overflow.
    return count >= 31 ? 0x7FFFFFFF : (count <= 0 ? 0 : (1 << count) - 1);
}
} // namespace

int MatrixLine::ParseMask(const std::string& text, int columnCount)
{
    // In C's automatic base; a text that is not wholly a number has no cells.
    const long long value = ReadIntegerText(text, LLONG_MIN, LLONG_MAX, 0).value_or(0);
    // Cut twice: "0x1F" is 31, and with 3 columns 31 & 7 leaves 7. A negative text keeps its low
    // bits, so "-1" selects every column up to the 24th.
    return static_cast<int>(value & 0xFFFFFF) & LowBits(columnCount);
}

std::unique_ptr<MatrixLine> MatrixLine::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    std::string on;
    std::string off;
    if (r.Has("img-path"))
    {
        const std::string path = r.Text("img-path");
        on = path + "On.png";
        off = path + "Off.png";
    }
    // The names built from "img-path" serve as defaults here, so an explicit "img-on" or "img-off"
    // replaces its half of the pair.
    on = r.Text("img-on", on);
    off = r.Text("img-off", off);
    int columns = kMaxColumns;
    // Up to 31 columns are accepted, though ParseMask keeps 24 bits: columns past the 24th widen
    // the spacing but never hold a cell.
    if (const XmlAttribute* count = XMLUtils::FindAttribute("nb-column", &node, nullptr))
        columns = XMLUtils::ReadAttributeInRange<int>(*count, context.GetDoubleConstants(), 0, 31);
    // Without a "mask" attribute this stays 0, which leaves a row with no drawn and no clickable
    // cell.
    int mask = 0;
    if (r.Has("mask"))
    {
        const std::string text = r.Text("mask");
        mask = ParseMask(text, columns);
        // A mask of 0 is logged and kept, not refused; a text that is a plain "0" or whose bits
        // all lie beyond the columns gets here too.
        if (mask == 0)
            CLOG("description", CLog::kWarning, "unknown mask :", text);
    }
    const bool mouseToParent = r.Bool("mouse-to-parent", true);

    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto line = std::make_unique<MatrixLine>(name, &builder, params.paramIndex, mask, columns, mouseToParent);
    for (const auto& [key, image] : {std::pair<const char*, const std::string&>{"img-on", on}, {"img-off", off}})
        if (!image.empty() && !line->SetImage(key, image, true))
            CORVANE_THROW("Can't find image " + image + " for matrixline " + name);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *line, false);
    // A click writes the mask's bits as the item index: a list too short
    // for them would store a clamped, wrong set of cells.
    if (line->GetParamCount() > 0)
    {
        const IParameterController& controller = line->GetParameterControllerAt(0);
        // The highest value the cells can form is the mask itself, and indices start at 0: a mask
        // of 5 needs the indices 0 to 5, thus 6 values.
        const long long needed = static_cast<long long>(mask) + 1;
        if (controller.IsDiscrete() && controller.GetNbItems() < needed)
            CORVANE_THROW("matrixline " + name + " (" + builder.NodeLocation(node) + "): its " +
                          std::to_string(columns) + " columns with the mask " + std::to_string(mask) + " need " +
                          std::to_string(needed) + " values, its parameter " + controller.GetName() + " has " +
                          std::to_string(controller.GetNbItems()));
    }
    line->InitMidiAssignables(builder.GetMidiConfigManager(), line.get());
    return line;
}

MatrixLine::MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                       int mask, int columnCount, bool mouseToParent)
    : SmartComponent(name),
      IViewControlled(generator, paramId, this),
      mMask(mask),
      mColumnCount(columnCount),
      mMouseToParent(mouseToParent)
{
}

// Needs the parent to be in place already, which is why it is not done in the constructor. A
// parent that is not both a SmartComponent and a listener is passed over silently.
void MatrixLine::UpdateAfterChildrenLoading()
{
    if (!mMouseToParent)
        return;
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
        if (auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(parent))
            AddListener(listener);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& e)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter(e);
}

void MatrixLine::mouseExit(const juce::MouseEvent& e)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(e);
}

void MatrixLine::mouseMove(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    SmartComponent::mouseMove(e);
}

// A column's click zone starts a quarter cell left of its image and runs to the next zone. With a
// step of 100 and cells of 20, x = 95 gives (5 + 95) / 100 = 1 and x = 94 still gives 0. The step
// is 0 before the first layout, hence the -1.
int MatrixLine::ColumnAt(int x) const
{
    if (mColumnStep <= 0.0f)
        return -1;
    return static_cast<int>(static_cast<float>(mCellSize / 4 + x) / mColumnStep);
}

void MatrixLine::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    const int c = ColumnAt(e.x);
    // A click right of the last column is no cell, whatever the mask.
    if (c >= 0 && c < mColumnCount && ((mMask >> (c % 32)) & 1) != 0 && GetParamCount() != 0)
    {
        // The exclusive or flips one cell and keeps the others: 5 (columns 0 and 2) clicked in
        // column 1 becomes 7, and a second click brings back 5.
        WriteBits(ReadBits() ^ (1 << (c % 32)));
    }
    // Forwarded even when no cell was hit, so the base class still sees the press.
    SmartComponent::mouseDown(e);
}

void MatrixLine::UpdateChildrenBounds()
{
    const int w = getWidth();
    // Cells are squares as high as the row. In a row of 420 by 20 with 5 columns the step is (420
    // - 20) / 4 = 100, so the last cell starts at 400 and ends at the right edge.
    mCellSize = getHeight();
    mHalfCell = mCellSize / 2;
    // A single column has no spacing; the line's width keeps it alone.
    mColumnStep = mColumnCount >= 2 ? static_cast<float>(w - 2 * mHalfCell) / static_cast<float>(mColumnCount - 1)
                                    : static_cast<float>(std::max(w, 1));
    Repaint();
}

void MatrixLine::Draw(juce::Graphics& g)
{
    if (GetParamCount() == 0)
        return;
    const int v = ReadBits();
    const int w = getWidth();
    for (int i = 0; i < std::min(mColumnCount, kMaxColumns); ++i)
    {
        if (((mMask >> i) & 1) == 0)
            continue;
        const int x = static_cast<int>(mColumnStep * static_cast<float>(i));
        const juce::Image image = GetImage(((v >> i) & 1) != 0 ? "img-on" : "img-off");
        // A missing image leaves that state blank while the cell stays clickable.
        if (!image.isValid())
            continue;
        // An odd height makes the last cell one pixel too wide, as mHalfCell rounds down: 400 + 21
        // exceeds 420, so it is drawn 20 wide.
        const int cell = x + mCellSize > w ? w - x : mCellSize;
        g.drawImage(image, juce::Rectangle<float>(static_cast<float>(x), 0.0f, static_cast<float>(cell),
                                                  static_cast<float>(mCellSize)),
                    juce::RectanglePlacement::stretchToFit);
    }
}

int MatrixLine::ReadBits() const
{
    const IParameterController& controller = GetParameterControllerAt(0);
    if (controller.IsDiscrete())
        return controller.GetDiscreteIndex();
    // Rounding keeps a value such as 6.9999 from reading as 6 and losing a bit.
    return static_cast<int>(std::lround(controller.GetPlainValue()));
}

void MatrixLine::WriteBits(int bits)
{
    const IParameterController& controller = GetParameterControllerAt(0);
    const int items = controller.GetNbItems();
    float normalised = 0.0f;
    // The inverse of reading the item index: bits 5 in a list of 8 items is 5 / 7. A list of one
    // item has no span to divide by and takes 0.
    if (controller.IsDiscrete())
        normalised = items > 1 ? static_cast<float>(bits) / static_cast<float>(items - 1) : 0.0f;
    else
        normalised = controller.GetMapping().PlainToNormalized(static_cast<float>(bits));
    SetValueOnActive(std::clamp(normalised, 0.0f, 1.0f), true);
}

// The id is not needed, as Draw reads the bits afresh from the parameter.
void MatrixLine::UpdateViewFromModel(int)
{
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
