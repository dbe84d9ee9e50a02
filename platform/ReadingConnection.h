#pragma once
// The xcb connection the eyedropper reads over. Qt's own connection hands every reply
// to the GUI thread through its event reader thread, which costs two thread wake-ups
// per reply. So the readings go over a connection of their own to the display Qt
// uses, whose replies and events the GUI thread reads straight off the socket. Where
// no connection of its own can be had, or it breaks, the readings go over Qt's.
typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

class TReadingConnection {
public:
    // Opens the connection of its own; without an xcb application there is none.
    TReadingConnection();
    ~TReadingConnection();
    TReadingConnection(const TReadingConnection&) = delete;
    TReadingConnection& operator=(const TReadingConnection&) = delete;

    xcb_connection_t* Connection() const { return FOwn ? FOwn : FQt; }
    xcb_connection_t* QtConnection() const { return FQt; }
    bool OwnConnection() const { return FOwn != nullptr; }
    int ScreenNumber() const { return FScreenNumber; } // the display's default, Qt's too
    unsigned Generation() const { return FGeneration; } // changes with Connection()

    // When the server has broken the connection of its own, the readings go over
    // Qt's from now on; true when that happened in this call.
    bool DropIfBroken();

private:
    xcb_connection_t* FQt = nullptr;
    xcb_connection_t* FOwn = nullptr;
    int FScreenNumber = 0;
    unsigned FGeneration = 1;
};

} // namespace platform
