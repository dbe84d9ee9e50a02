#pragma once
// The pixels a widget painted in each of the latest colours it showed, taken from
// the backing store right after Qt drew them, so that a colour seen again is copied
// back instead of drawn: the same pixels by construction. For a label that shows the
// eyedropper's reading, whose caption's glyphs cost the most of each repaint.
// A picture copied back once is also handed to the X server: the next time its colour
// comes, the server copies it into the window and Qt paints nothing.
#include <QImage>
#include <QList>
#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <cstdint>

class QPaintDevice;
class QPainter;

class TKeptPictures {
public:
    static constexpr int Kept = 16;

    TKeptPictures() = default;
    TKeptPictures(const TKeptPictures&) = delete;
    TKeptPictures& operator=(const TKeptPictures&) = delete;
    ~TKeptPictures() { Forget(); }

    // Copies the picture kept for Key into the place of Widget (its rectangle, in
    // P's coordinates) on the painter's backing store, within what this paint may
    // change, and ends the painter. false (the painter untouched) when there is
    // none: the caller draws. Store is the window's backing store: a painter on
    // anything else (a render into an image) neither keeps nor restores.
    // Window: the X window the backing store is shown in (0: none), which a picture
    // copied back is handed to.
    bool Restore(QPainter& P, const QRect& Widget, std::uint64_t Key, const QPaintDevice* Store, WId Window);
    // Copies the picture kept for Key straight into Window at Place (device pixels),
    // when the server has it and Place is where it was taken. false: Qt must paint.
    bool Show(WId Window, const QRect& Place, std::uint64_t Key);
    // After the caller has drawn all of Widget with P: keeps the picture for Key
    // (when all of it was drawn in this paint) and ends the painter.
    void Keep(QPainter& P, const QRect& Widget, std::uint64_t Key, const QPaintDevice* Store);
    // What the pictures show has changed (caption, font, state).
    void Forget();

private:
    struct TPicture {
        std::uint64_t Key;
        QImage Pixels;
        std::uint32_t OnServer = 0; // the server's copy, once it has one
        std::uint64_t Used = 0;     // FUses when last kept or shown: the least is dropped first
    };
    void Drop(TPicture& Picture);
    // The backing store image P draws on, and Widget's place there in its pixels;
    // nullptr where that place is not whole pixels of an image of ours to write.
    static QImage* Target(QPainter& P, const QRect& Widget, const QPaintDevice* Store, QRect& Place);

    // Told apart by when they were last used rather than kept in that order: a colour
    // seen again on every tick would otherwise move the list each time.
    QList<TPicture> FPictures;
    std::uint64_t FUses = 0;
    QRect FPlace;              // where they were taken
    int FFormat = 0;           // of the image they were taken from
    WId FWindow = 0;           // the window the server's copies are for
};
