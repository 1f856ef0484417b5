#pragma once

#include <cstdint>
#include <string>

namespace Corvane::IPC
{

/** The result of the message library's client operations and the value of
    its request futures. Code 0 with an empty text is success; a
    default-made value is `Unspecified`. */
class IPCErrorCode
{
public:
    enum Code : std::int32_t
    {
        Success = 0,
        /** Default; an impossible frame size. */
        Unspecified = 1,
        /** No server (or not ours), or a read or write failed: the connection is closed. */
        ConnectionFailed = 2,
        /** A read or write still incomplete when the time-out ran out: closed. */
        Timeout = 3,
        /** An earlier request is still outstanding, or the worker ended before sending. */
        Busy = 4,
        /** An answer was asked for with no request outstanding. */
        NoRequest = 5,
        /** A received message was rejected by the parser. */
        BadMessage = 6
    };

    IPCErrorCode() = default;
    IPCErrorCode(std::int32_t value) : code(value) {}
    virtual ~IPCErrorCode() = default;

    IPCErrorCode(const IPCErrorCode&) = default;
    IPCErrorCode& operator=(const IPCErrorCode&) = default;

    bool IsSuccess() const { return code == Success; }
    friend bool operator==(const IPCErrorCode& a, const IPCErrorCode& b) { return a.code == b.code && a.text == b.text; }
    friend bool operator!=(const IPCErrorCode& a, const IPCErrorCode& b) { return !(a == b); }

    /** The code's name ("Success", "Timeout", ...). */
    static const char* Name(std::int32_t code);

    std::int32_t code = Unspecified;
    std::string text;
};

/** The shared success value. */
extern const IPCErrorCode kSuccess;

} // namespace Corvane::IPC
