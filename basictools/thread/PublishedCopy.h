#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Corvane
{

/** A value its owning thread (the message thread) changes and other threads
    read: the owner publishes a fresh copy after each change, and readers
    take the copy in force. Both hold the lock only to swap or copy one
    pointer, so a reader never keeps the owner waiting longer than that; a
    copy a reader still holds is freed when the reader lets it go. */
template <typename T>
class PublishedCopy
{
public:
    PublishedCopy() : mCurrent(std::make_shared<const T>()) {}
    PublishedCopy(const PublishedCopy&) = delete;
    PublishedCopy& operator=(const PublishedCopy&) = delete;

    /** The owner: the value readers get from now on. */
    void Publish(T value)
    {
        std::shared_ptr<const T> fresh = std::make_shared<const T>(std::move(value));
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mCurrent.swap(fresh);
        }
        // The previous copy goes here, outside the lock, unless a reader holds it.
    }

    /** Any thread: the copy last published (a default value before any). */
    std::shared_ptr<const T> Read() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mCurrent;
    }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<const T> mCurrent;
};

} // namespace Corvane
