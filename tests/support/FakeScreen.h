#pragma once
// A screen whose pixel and pointer the test sets, which notes what it is asked, and
// which can give news of changes as the X11 screen does. Installed while it lives.
#include "Graphics.h"
#include "Screen.h"

#include <QPoint>

class TFakeNews : public platform::TScreenNews {
public:
    bool Listening = false;
    bool Held = false;
    int Collected = 0;
    int Woken = 0; // news that reached the reader as it came, not waiting to be collected
    // Something changed that the latest reading does not show.
    void Tell()
    {
        FWaiting = true;
        if (Held)
            return;
        ++Woken;
        emit Arrived();
    }
    void Listen(bool On) override { Listening = On; }
    void Hold(bool On) override { Held = On; }
    bool Collect() override
    {
        ++Collected;
        const bool News = FWaiting;
        FWaiting = false;
        return News;
    }

private:
    bool FWaiting = false;
};

class TFakeScreen : public platform::TScreenBackend {
public:
    TFakeScreen() { platform::SetScreenBackend(this); }
    ~TFakeScreen() override { platform::SetScreenBackend(nullptr); }
    TFakeScreen(const TFakeScreen&) = delete;
    TFakeScreen& operator=(const TFakeScreen&) = delete;

    TColor Pixel = 0;
    bool PointerKnown = true;
    QPoint Pointer{-40, 300}; // on a monitor left of the primary one
    int Reads = 0;
    QPoint LastRead;
    TFakeNews* GivesNews = nullptr; // nullptr: the reader has to poll

    std::uint32_t ReadPixel(int X, int Y) override
    {
        ++Reads;
        LastRead = {X, Y};
        return Pixel;
    }
    bool CursorPos(int& X, int& Y) override
    {
        if (!PointerKnown)
            return false;
        X = Pointer.x();
        Y = Pointer.y();
        return true;
    }
    platform::TScreenNews* News() override { return GivesNews; }
};
