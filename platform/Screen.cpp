#include "Screen.h"

#include "ScreenX11.h"

#include <QGuiApplication>
#include <QPointer>

namespace platform {
namespace {

// Used where there is no screen to read (offscreen, minimal, no application yet).
class TNullScreen : public TScreenBackend {
public:
    std::uint32_t ReadPixel(int, int) override { return 0xFFFFFFFF; }
    bool CursorPos(int&, int&) override { return false; }
};

TNullScreen NullScreen;
TScreenBackend* Installed = nullptr;
// The X11 sampler lives as a child of the application it reads for, so it goes with
// that application and a later one gets a fresh sampler.
QPointer<TX11Sampler> Native;

TScreenBackend& Current()
{
    if (Installed)
        return *Installed;
    if (Native)
        return *Native;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return NullScreen;
    Native = new TX11Sampler(qGuiApp);
    return *Native;
}

} // namespace

std::uint32_t ReadScreenPixel(int X, int Y) { return Current().ReadPixel(X, Y); }

bool GetCursorPos(int& X, int& Y) { return Current().CursorPos(X, Y); }

TScreenNews* ScreenNews() { return Current().News(); }

void SetScreenAreaSide(int Side) { Current().SetAreaSide(Side); }

const TPixelArea& ScreenArea() { return Current().Area(); }

QVector<QRect> ScreenMonitors() { return Current().Monitors(); }

void ScreenVacated(const QRect& Left, const QRect& Kept) { Current().Vacated(Left, Kept); }

bool ScreenSettled(int X, int Y) { return Current().Settled(X, Y); }

void SetScreenBackend(TScreenBackend* Backend) { Installed = Backend; }

TX11Sampler* NativeX11Sampler()
{
    Current();
    return Installed ? nullptr : Native.data();
}

} // namespace platform
