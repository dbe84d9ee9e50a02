// scaled_paint [N]: the time of one whole repaint of the main window at the scales a
// desktop commonly uses, drawn as the backing store is, with the snapping style and
// with the plain style it wraps. Run on any platform (offscreen is fine).
#include "PickerFixture.h"
#include "SnappingStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStyleFactory>
#include <cmath>
#include <cstdio>

namespace {

double MsPerPaint(QWidget& Window, qreal Scale, int N)
{
    QImage Shot(QSize(int(std::ceil(Window.width() * Scale)), int(std::ceil(Window.height() * Scale))),
                QImage::Format_ARGB32_Premultiplied);
    Shot.setDevicePixelRatio(Scale);
    Window.render(&Shot); // warm the caches
    QElapsedTimer Clock;
    Clock.start();
    for (int I = 0; I < N; ++I)
        Window.render(&Shot);
    return Clock.nsecsElapsed() / 1e6 / N;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication Qt(argc, argv);
    const int N = argc > 1 ? std::atoi(argv[1]) : 200;
    TPickerFixture Fixture;
    FrmMain->show();
    std::printf("scale  snapped ms  plain ms\n");
    const QString Wrapped = QApplication::style()->name();
    for (const qreal Scale : {1.0, 1.25, 1.5, 2.0}) {
        QApplication::setStyle(new TSnappingStyle(QStyleFactory::create(Wrapped)));
        const double Snapped = MsPerPaint(*FrmMain, Scale, N);
        QApplication::setStyle(QStyleFactory::create(Wrapped));
        const double Plain = MsPerPaint(*FrmMain, Scale, N);
        std::printf("%5.2f  %10.3f  %8.3f\n", Scale, Snapped, Plain);
    }
    return 0;
}
