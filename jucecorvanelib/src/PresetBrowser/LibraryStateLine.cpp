/*
 * Polls a text source on a timer and mirrors the answer in a GUI line, touching the line only when
 * the text changes.
 */
#include "jucecorvanelib/src/PresetBrowser/LibraryStateLine.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/log/CLog.h"

#include <exception>

namespace Corvane::JuceCorvaneLib
{

LibraryStateLine::LibraryStateLine(DeclarativeUI::SmartComponent& line, std::function<std::string()> source)
    : mLine(&line), mSource(std::move(source))
{
    Update();
    startTimer(kPollMs);
}

LibraryStateLine::~LibraryStateLine()
{
    stopTimer();
}

void LibraryStateLine::Update()
{
    DeclarativeUI::SmartComponent* line = mLine.getComponent();
    // The line was deleted before this object: polling has no more use.
    if (line == nullptr)
    {
        stopTimer();
        return;
    }
    std::string text;
    try
    {
        text = mSource ? mSource() : std::string();
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The library's state could not be read: ", e.what());
        // The last text stays up; the next poll asks again.
        return;
    }
    // mFirst forces the first answer through: an initial "" equals mShown, yet the line must still
    // be hidden.
    if (!mFirst && text == mShown)
        return;
    mFirst = false;
    mShown = text;
    line->SetText(text);
    line->setVisible(!text.empty());
}

} // namespace Corvane::JuceCorvaneLib
