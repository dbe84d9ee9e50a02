#include "Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
int Fit(int Start, int Length, int MonitorStart, int MonitorLength)
{
    const int Last = MonitorStart + MonitorLength - Length;
    return std::max(MonitorStart, std::min(Start, Last));
}
// Qt rounds a monitor's size to whole logical pixels at a fractional scale (1280
// pixels at scale 3 are 427 logical ones); the size that surely lies on it.
int SurelyOnIt(int Logical, qreal Scale)
{
    return int(std::ceil((Logical - 0.5) * Scale) / Scale);
}
} // namespace

QPoint FitOnMonitor(const QRect& Window, const QRect& Monitor)
{
    return {Fit(Window.x(), Window.width(), Monitor.x(), Monitor.width()),
            Fit(Window.y(), Window.height(), Monitor.y(), Monitor.height())};
}

void PlaceOnMonitor(QWidget& Window)
{
    QScreen* Screen = QGuiApplication::screenAt(Window.pos());
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return;
    QRect Monitor = Screen->availableGeometry();
    const qreal Scale = Screen->devicePixelRatio();
    Monitor.setSize({SurelyOnIt(Monitor.width(), Scale), SurelyOnIt(Monitor.height(), Scale)});
    Window.move(FitOnMonitor(Window.geometry(), Monitor));
}
