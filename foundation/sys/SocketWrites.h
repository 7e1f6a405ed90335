#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/socket.h>

namespace sys
{

/** Writes all the bytes to the stream socket, never raising SIGPIPE; false when the socket failed first
    (errno tells why). Blocks until written or failed. */
inline bool sendWhole (int socket, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*> (data);
    std::size_t done = 0;
    while (done < size)
    {
        const auto n = ::send (socket, p + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t> (n);
    }
    return true;
}

} // namespace sys
