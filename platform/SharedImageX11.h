#pragma once
// Images of the root handed over in memory shared with a local X server (MIT-SHM)
// instead of inside the reply. The server sends a GetImage reply in two writes, its
// header and then its pixels, and each can wake the reader; a shared-memory reply is
// one short write, and the pixels never pass through the socket. A copy into a
// pixmap in that memory has no reply at all: it is done when the reply to any later
// request on the connection comes.
#include <QRect>

#include <cstddef>
#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

class TSharedImage {
public:
    // bytes of the largest image asked for this way; a bigger one goes in a reply
    static constexpr std::size_t Capacity = 64 * 1024;
    // pixels each way of the pixmap that Copy copies into
    static constexpr int CopySide = 64;

    TSharedImage() = default;
    ~TSharedImage();
    TSharedImage(const TSharedImage&) = delete;
    TSharedImage& operator=(const TSharedImage&) = delete;

    // Whether an image of Bytes bytes can be asked for this way over C, whose
    // generation (TReadingConnection) is Generation. Set up on first use with each
    // connection: a server without MIT-SHM 1.2 or a connection that is not local
    // says no to it from then on.
    bool Usable(xcb_connection_t* C, unsigned Generation, std::size_t Bytes);
    // Asks for the Z-pixmap image of R of Root, after Usable said yes for C. Each
    // image lands in the same memory: the one asked for last is the one to take.
    unsigned Ask(xcb_connection_t* C, std::uint32_t Root, const QRect& R);
    // The pixels of request Sequence, read until the next Ask; nullptr on an error
    // (taken here, it reaches no event queue), when fewer than Needed bytes came, or
    // for any request but the latest Ask.
    const std::uint8_t* Take(xcb_connection_t* C, unsigned Sequence, std::size_t Needed);
    // Whether an area of Size of Root (of Depth bits) can be copied into the shared
    // pixmap over C, after Usable said yes for C: the server must offer pixmaps in
    // shared memory and make ours (asked once per connection, one round trip).
    bool CanCopy(xcb_connection_t* C, std::uint32_t Root, std::uint8_t Depth, const QSize& Size);
    // Copies R of Root into the shared pixmap, windows on it included, after CanCopy
    // said yes. Returns the copy's sequence; its pixels are there once any later
    // request has been answered.
    unsigned Copy(xcb_connection_t* C, std::uint32_t Root, const QRect& R);
    // The pixels of copy Sequence, rows CopySide pixels apart, read until the next
    // Copy; nullptr for any copy but the latest.
    const std::uint8_t* Copied(unsigned Sequence) const;
    // The connection has gone; its part of the segment went with it.
    void Forget();

private:
    enum class TState { NotAsked, Attached, Refused };
    bool Attach(xcb_connection_t* C);
    void Unmap();

    xcb_connection_t* FConnection = nullptr;
    unsigned FGeneration = 0;
    TState FState = TState::NotAsked;
    std::uint32_t FSegment = 0;
    void* FMemory = nullptr;
    unsigned FAsked = 0; // sequence of the latest Ask
    bool FPixmaps = false; // the server makes pixmaps in shared memory
    std::uint32_t FPixmap = 0, FCopyGc = 0; // made on the first CanCopy
    unsigned FCopied = 0; // sequence of the latest Copy
};

} // namespace platform
