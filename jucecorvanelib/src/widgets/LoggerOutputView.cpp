/*
 * Moves log text into a JUCE code editor in two halves that meet only in the locked queue: Write
 * fills it and the timer's Flush empties it. Create builds a view and also makes it the logger's
 * output; the constructor alone starts just the timer. Inserted text is coloured through CodeTok,
 * whose token types are level numbers.
 */
#include "jucecorvanelib/src/widgets/LoggerOutputView.h"

#include <array>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Drains often enough to read as live, rarely enough to cost nothing.
constexpr int kFlushIntervalMs = 50;
} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& source)
{
    if (source.peekNextChar() == '\n')
    {
        // The break must be consumed, or the iterator would not advance.
        source.skip();
        return mLastType;
    }
    juce::String text;
    while (!source.isEOF())
    {
        const juce::juce_wchar c = source.nextChar();
        if (c == '\n' || c == 0)
            break;
        text += c;
    }
    // There is no early exit, so the highest level named wins.
    for (int level = 0; level < CLog::kLevelCount; ++level)
        if (text.contains(CLog::LevelName(level)))
            mLastType = level;
    return mLastType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    static constexpr std::array<juce::uint32, CLog::kLevelCount> kColours{
        0xFF0000FFu, 0xFF000000u, 0xFF000000u, 0xFFFFA500u, 0xFFFF0000u, 0xFF800080u, 0xFFFF0000u};
    juce::CodeEditorComponent::ColourScheme scheme;
    // Token types index this scheme by position, so entries must be added in level order.
    for (int level = 0; level < CLog::kLevelCount; ++level)
        scheme.set(CLog::LevelName(level), juce::Colour(kColours[static_cast<std::size_t>(level)]));
    return scheme;
}

LoggerOutputView::LoggerOutputView(const std::string& name)
    : SmartComponent(name), mEditor(std::make_unique<juce::CodeEditorComponent>(mDocument, &mTokeniser))
{
    addAndMakeVisible(*mEditor);
    startTimer(kFlushIntervalMs);
}

LoggerOutputView::~LoggerOutputView()
{
    // The timer stops first, since Flush uses the editor destroyed below.
    stopTimer();
    // Whichever view is the sink now: the last view to go leaves none.
    CLog::GetInstance().SetOutput(nullptr);
    removeAllChildren();
    mEditor.reset();
}

std::unique_ptr<LoggerOutputView> LoggerOutputView::Create(XmlNode&, const std::string& name,
                                                           DeclarativeUI::UIBuilder&)
{
    auto view = std::make_unique<LoggerOutputView>(name);
    CLog::GetInstance().SetOutput(view.get());
    return view;
}

void LoggerOutputView::UpdateChildrenBounds()
{
    mEditor->setBounds(0, 0, getWidth(), getHeight());
}

void LoggerOutputView::Write(const std::string& line)
{
    try
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // Making room before the push keeps the queue within its capacity: with 4096 lines
        // waiting, the oldest goes.
        if (mQueue.size() >= kQueueCapacity)
        {
            mQueue.pop_front();
            ++mDropped;
        }
        mQueue.push_back(line);
    }
    catch (...)
    {
        // Out of memory while logging: the line is lost, the caller goes on.
    }
}

void LoggerOutputView::Flush()
{
    std::deque<std::string> lines;
    std::size_t dropped = 0;
    {
        // Only the swaps run under the lock; the slow editor inserts come after it. Swapping also
        // resets the drop count to zero.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        lines.swap(mQueue);
        std::swap(dropped, mDropped);
    }
    // The note comes first because the dropped lines were older than those still queued.
    if (dropped > 0)
        mEditor->insertTextAtCaret("[" + juce::String(static_cast<juce::int64>(dropped)) + " log lines dropped]\n");
    for (const std::string& line : lines)
        mEditor->insertTextAtCaret(juce::String::fromUTF8(line.data(), static_cast<int>(line.size())));
}

} // namespace Corvane::JuceCorvaneLib
