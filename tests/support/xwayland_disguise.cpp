// Preloaded into the picker by the tests (LD_PRELOAD), this makes an Xvfb server look
// like XWayland: asked for the XWAYLAND extension, the server is asked for one that
// every Xvfb has instead. No XWayland server is installed here to test against.
#include <cstring>

#include <dlfcn.h>
#include <xcb/xcb.h>

extern "C" xcb_query_extension_cookie_t xcb_query_extension(xcb_connection_t* C, uint16_t Length, const char* Name)
{
    using TReal = xcb_query_extension_cookie_t (*)(xcb_connection_t*, uint16_t, const char*);
    static const auto Real = reinterpret_cast<TReal>(dlsym(RTLD_NEXT, "xcb_query_extension"));
    static const char Stand[] = "BIG-REQUESTS";
    if (Length == 8 && std::memcmp(Name, "XWAYLAND", 8) == 0)
        return Real(C, sizeof Stand - 1, Stand);
    return Real(C, Length, Name);
}
