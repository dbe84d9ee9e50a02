#include "SharedImageX11.h"

#include <cstdlib>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

// X headers last: their macros clash with Qt's.
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Whether C reaches the server through a local socket, over which a descriptor can
// be passed. Sending one over TCP would break the connection.
bool Local(xcb_connection_t* C)
{
    sockaddr_storage Address{};
    socklen_t Length = sizeof Address;
    return getsockname(xcb_get_file_descriptor(C), reinterpret_cast<sockaddr*>(&Address), &Length) == 0
           && Address.ss_family == AF_UNIX;
}

// Where the shared pixmap lies in the memory: after the images asked for.
constexpr std::size_t CopyOffset = TSharedImage::Capacity;
constexpr std::size_t MemoryBytes = CopyOffset + std::size_t(TSharedImage::CopySide) * TSharedImage::CopySide * 4;

} // namespace

TSharedImage::~TSharedImage() { Unmap(); }

// The server's side of the segment goes with the connection it was attached on.
void TSharedImage::Unmap()
{
    if (FMemory)
        munmap(FMemory, MemoryBytes);
    FMemory = nullptr;
    FPixmaps = false;
    FPixmap = FCopyGc = 0;
    FCopied = 0;
}

void TSharedImage::Forget()
{
    Unmap();
    FConnection = nullptr;
    FGeneration = 0;
    FState = TState::NotAsked;
}

bool TSharedImage::Usable(xcb_connection_t* C, unsigned Generation, std::size_t Bytes)
{
    if (FConnection != C || FGeneration != Generation) {
        Unmap();
        FConnection = C;
        FGeneration = Generation;
        FState = !xcb_connection_has_error(C) && Attach(C) ? TState::Attached : TState::Refused;
    }
    return FState == TState::Attached && Bytes <= Capacity;
}

// A memory file of our own, mapped here and passed to the server: nothing is left
// behind in the system's shared memory whichever way the program ends.
bool TSharedImage::Attach(xcb_connection_t* C)
{
    const xcb_query_extension_reply_t* Extension = xcb_get_extension_data(C, &xcb_shm_id);
    if (!Extension || !Extension->present || !Local(C))
        return false;
    xcb_shm_query_version_reply_t* Version = xcb_shm_query_version_reply(C, xcb_shm_query_version(C), nullptr);
    const bool PassesFiles = Version && (Version->major_version > 1 || Version->minor_version >= 2);
    const bool Pixmaps = Version && Version->shared_pixmaps && Version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
    std::free(Version);
    if (!PassesFiles)
        return false;
    const int File = memfd_create("tavrin-screen-image", MFD_CLOEXEC);
    if (File < 0)
        return false;
    void* Memory = ftruncate(File, MemoryBytes) == 0
                       ? mmap(nullptr, MemoryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, File, 0)
                       : MAP_FAILED;
    if (Memory == MAP_FAILED) {
        close(File);
        return false;
    }
    const std::uint32_t Segment = xcb_generate_id(C);
    // xcb closes the descriptor once it has been sent.
    xcb_generic_error_t* Error = xcb_request_check(C, xcb_shm_attach_fd_checked(C, Segment, File, 0));
    if (Error || xcb_connection_has_error(C)) {
        std::free(Error);
        munmap(Memory, MemoryBytes);
        return false;
    }
    FSegment = Segment;
    FMemory = Memory;
    FPixmaps = Pixmaps;
    return true;
}

unsigned TSharedImage::Ask(xcb_connection_t* C, std::uint32_t Root, const QRect& R)
{
    FAsked = xcb_shm_get_image(C, Root, std::int16_t(R.x()), std::int16_t(R.y()), std::uint16_t(R.width()),
                               std::uint16_t(R.height()), ~std::uint32_t(0), XCB_IMAGE_FORMAT_Z_PIXMAP, FSegment, 0)
                 .sequence;
    return FAsked;
}

bool TSharedImage::CanCopy(xcb_connection_t* C, std::uint32_t Root, std::uint8_t Depth, const QSize& Size)
{
    if (C != FConnection || FState != TState::Attached || !FPixmaps || Size.width() > CopySide
        || Size.height() > CopySide)
        return false;
    if (!FPixmap) {
        // A server may refuse a pixmap it says it offers; then the images come in
        // replies, never from memory nobody writes.
        const std::uint32_t Pixmap = xcb_generate_id(C);
        const xcb_void_cookie_t Made = xcb_shm_create_pixmap_checked(C, Pixmap, Root, CopySide, CopySide, Depth,
                                                                     FSegment, std::uint32_t(CopyOffset));
        // Windows over the root are what the screen shows; no exposure events come
        // back for parts that could not be copied.
        const std::uint32_t Gc = xcb_generate_id(C);
        const std::uint32_t Values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
        const xcb_void_cookie_t Ready =
            xcb_create_gc_checked(C, Gc, Pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, Values);
        xcb_generic_error_t* Error = xcb_request_check(C, Made);
        xcb_generic_error_t* GcError = xcb_request_check(C, Ready);
        const bool Refused = Error || GcError || xcb_connection_has_error(C);
        std::free(GcError);
        if (Refused) {
            if (!Error)
                xcb_free_pixmap(C, Pixmap);
            std::free(Error);
            FPixmaps = false;
            return false;
        }
        std::free(Error);
        FPixmap = Pixmap;
        FCopyGc = Gc;
    }
    return true;
}

unsigned TSharedImage::Copy(xcb_connection_t* C, std::uint32_t Root, const QRect& R)
{
    FCopied = xcb_copy_area(C, Root, FPixmap, FCopyGc, std::int16_t(R.x()), std::int16_t(R.y()), 0, 0,
                            std::uint16_t(R.width()), std::uint16_t(R.height()))
                  .sequence;
    return FCopied;
}

const std::uint8_t* TSharedImage::Copied(unsigned Sequence) const
{
    return FMemory && FPixmap && Sequence == FCopied ? static_cast<const std::uint8_t*>(FMemory) + CopyOffset
                                                     : nullptr;
}

const std::uint8_t* TSharedImage::Take(xcb_connection_t* C, unsigned Sequence, std::size_t Needed)
{
    xcb_generic_error_t* Error = nullptr;
    xcb_shm_get_image_reply_t* Reply = xcb_shm_get_image_reply(C, {Sequence}, &Error);
    std::free(Error);
    const bool Whole = Reply && Reply->size >= Needed && Needed <= Capacity && FMemory && C == FConnection
                       && Sequence == FAsked;
    std::free(Reply);
    return Whole ? static_cast<const std::uint8_t*>(FMemory) : nullptr;
}

} // namespace platform
