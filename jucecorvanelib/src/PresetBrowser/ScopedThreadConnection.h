#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"

namespace Corvane::JuceCorvaneLib
{

/** Gives a worker thread its own database connection for its lifetime and
    closes it again, also when the work throws. Only the guard that opened
    the connection closes it. */
class ScopedThreadConnection
{
public:
    explicit ScopedThreadConnection(Database& database)
        : mDatabase(database), mOpened(database.OpenThreadConnection())
    {
    }
    ~ScopedThreadConnection()
    {
        if (mOpened)
            mDatabase.CloseThreadConnection();
    }

    ScopedThreadConnection(const ScopedThreadConnection&) = delete;
    ScopedThreadConnection& operator=(const ScopedThreadConnection&) = delete;

private:
    Database& mDatabase;
    bool mOpened;
};

} // namespace Corvane::JuceCorvaneLib
