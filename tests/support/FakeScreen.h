#pragma once
// A screen whose pixel and pointer the test sets, which notes what it is asked, and
// which can give news of changes as the X11 screen does. Installed while it lives.
#include "Graphics.h"
#include "Screen.h"

#include <QList>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <functional>

class TFakeNews : public platform::TScreenNews {
public:
    bool Listening = false;
    bool Held = false;
    int Collected = 0;
    int Woken = 0; // news that reached the reader as it came, not waiting to be collected
    // Pointer queries asked ahead: for when, and how each ended.
    QList<std::int64_t> AskedFor;
    bool AskPending = false;
    int Taken = 0, Dropped = 0;
    // Whether writes wait for the end of the tick, and readings made while they did.
    bool WritesHeld = false;
    int ReadsWithWritesHeld = 0;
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
    void AskAhead(std::int64_t At) override
    {
        if (AskPending)
            return;
        AskPending = true;
        AskedFor << At;
    }
    void HoldWrites(bool On) override { WritesHeld = On; }
    void DropAhead() override
    {
        if (AskPending)
            ++Dropped;
        AskPending = false;
    }
    bool Collect(bool) override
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

    // The screen point by point; unset, every point shows Pixel.
    std::function<std::uint32_t(int X, int Y)> Image;
    // A window of ours that covers part of the screen, and what it shows there.
    std::function<QRect()> Covered;
    std::uint32_t CoverColour = 0x303030;
    QVector<QRect> MonitorList;
    QVector<QRect> VacatedList; // left by our window and not drawn again since
    int AreaSide = 0;
    platform::TPixelArea LastArea;

    std::uint32_t At(int X, int Y) const
    {
        if (Covered && Covered().contains(X, Y))
            return CoverColour;
        return Image ? Image(X, Y) : Pixel;
    }
    std::uint32_t ReadPixel(int X, int Y) override
    {
        ++Reads;
        if (GivesNews && GivesNews->WritesHeld)
            ++GivesNews->ReadsWithWritesHeld;
        LastRead = {X, Y};
        LastArea = {};
        if (AreaSide > 0) {
            const int Half = AreaSide / 2;
            LastArea = {X - Half, Y - Half, AreaSide, {}};
            for (int Row = 0; Row < AreaSide; ++Row)
                for (int Column = 0; Column < AreaSide; ++Column)
                    LastArea.Pixels << At(X - Half + Column, Y - Half + Row);
        }
        return At(X, Y);
    }
    void SetAreaSide(int Side) override { AreaSide = Side; }
    const platform::TPixelArea& Area() const override { return LastArea; }
    QVector<QRect> Monitors() override { return MonitorList; }
    void Vacated(const QRect& Left, const QRect& Kept) override
    {
        for (const QRect& R : QRegion(Left).subtracted(Kept))
            VacatedList << R;
    }
    bool Settled(int X, int Y) override
    {
        for (const QRect& R : VacatedList)
            if (R.contains(X, Y))
                return false;
        return true;
    }
    bool CursorPos(int& X, int& Y) override
    {
        if (GivesNews && GivesNews->AskPending) {
            GivesNews->AskPending = false;
            ++GivesNews->Taken;
        }
        if (!PointerKnown)
            return false;
        X = Pointer.x();
        Y = Pointer.y();
        return true;
    }
    platform::TScreenNews* News() override { return GivesNews; }
};
