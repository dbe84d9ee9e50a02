// Closing the picker after a copy: the code stays on the clipboard, taken over by a
// clipboard manager when one runs and otherwise served by the picker's own keeper
// process, which ends as soon as another client takes the clipboard or the X server
// goes away.
#include "ClipboardKeeper.h"
#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

#include <xcb/xcb.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, for instance because the
// process ended between listing /proc and reading. Callers then simply see no match.
QByteArray ReadProc(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The keepers on this test's display: processes of the picker's binary started with
// the keeper argument. One that has ended but is not reaped yet (a zombie) has no
// executable any more and does not count.
QList<int> Keepers()
{
    // canonicalFilePath resolves symlinks, so the result can be compared with the resolved path
    // the kernel gives as the /proc/PID/exe target.
    const QString Exe = QFileInfo(PickerPath()).canonicalFilePath();
    // Comparing whole environment entries keeps keepers of other displays out of the count, and
    // "DISPLAY=:1" does not match "DISPLAY=:10".
    const QByteArray Display = "DISPLAY=" + qgetenv("DISPLAY");
    QList<int> Found;
    // Non-numeric entries fail toInt and are skipped just below.
    const QStringList Entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& Entry : Entries) {
        bool IsPid = false;
        const int Pid = Entry.toInt(&IsPid);
        const QString Dir = "/proc/" + Entry;
        // Other users' processes give no readable exe link, so symLinkTarget yields an empty
        // string and they drop out here.
        if (!IsPid || QFile::symLinkTarget(Dir + "/exe") != Exe)
            continue;
        // cmdline is NUL-separated: element 0 is the program and element 1 its first argument.
        // value(1) is empty for a process started without arguments, so it does not match.
        if (ReadProc(Dir + "/cmdline").split('\0').value(1) != platform::KeepClipboardArgument)
            continue;
        // environ is NUL-separated like cmdline, so each entry is compared as a whole.
        if (ReadProc(Dir + "/environ").split('\0').contains(Display))
            Found << Pid;
    }
    return Found;
}

// Served is true only when xclip exited normally with code 0. Data holds whatever xclip printed,
// even when it failed.
struct TPaste {
    bool Served = false;
    QByteArray Data;
};

// What xclip reads from the clipboard, as the given target or as it chooses.
TPaste Paste(const QString& Target = {})
{
    // -o prints the selection to stdout instead of setting it.
    QStringList Args{"-selection", "clipboard", "-o"};
    if (!Target.isEmpty())
        Args << "-t" << Target;
    QProcess P;
    P.start("xclip", Args);
    // An owner that never answers would leave xclip waiting. After ten seconds xclip is killed and
    // the paste counts as unserved with no data.
    if (!P.waitForFinished(10000)) {
        P.kill();
        P.waitForFinished();
        return {};
    }
    return {P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0, P.readAllStandardOutput()};
}

// Copies the picker's HTML code with Ctrl+W, after typing a red value when one is given.
void CopyCode(TPicker& Picker, const QString& Red, const QByteArray& Code)
{
    // xdotool key events go to the focused window, so the picker is focused before Ctrl+W.
    Picker.Focus();
    if (!Red.isEmpty())
        Picker.TypeIntoSpinEdits({Red});
    Xdotool({"key", "ctrl+w"});
    // Polls until the paste matches, because the copy reaches the clipboard only after the picker
    // has handled the key event.
    QTRY_COMPARE(Paste().Data, Code);
}

// The stand-in clipboard manager, and what it reports.
class TManager {
public:
    // Blocks until the manager has printed "ready", so it is already watching the clipboard before
    // a test step runs. The result is dropped here. The tests call WaitForLine("ready") again to
    // assert it, and that returns at once because the line is already logged.
    TManager()
    {
        FProcess.start(QStringLiteral(FAKE_CLIPBOARD_MANAGER_PATH), {});
        WaitForLine("ready");
    }
    // Terminates the manager and waits up to five seconds. After Stop the process is no longer
    // running, so this does nothing more.
    ~TManager()
    {
        FProcess.terminate();
        FProcess.waitForFinished(5000);
    }
    // Waits (with a generous timeout) until the manager has reported Line.
    bool WaitForLine(const QByteArray& Line)
    {
        // 100 tries of up to 100 ms each allow about ten seconds. waitForReadyRead returns as soon
        // as output arrives, so the loop rechecks promptly.
        for (int Try = 0; Try < 100 && !Lines().contains(Line); ++Try)
            FProcess.waitForReadyRead(100);
        return Lines().contains(Line);
    }
    // Output is appended to FLog before splitting, so lines read by earlier calls stay visible. A
    // line still being written shows up as a partial last element until its newline arrives.
    QList<QByteArray> Lines()
    {
        FLog += FProcess.readAllStandardOutput();
        return FLog.split('\n');
    }
    // Returns the text after "Key: " on the first matching line, or a null array when no such line
    // has come yet. The isNull checks in the tests rely on that.
    QByteArray Value(const QByteArray& Key)
    {
        for (const QByteArray& L : Lines())
            if (L.startsWith(Key + ": "))
                return L.mid(Key.size() + 2);
        return {};
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }
    // Same shutdown as the destructor, for tests that need the manager gone before the case ends.
    void Stop()
    {
        FProcess.terminate();
        FProcess.waitForFinished(5000);
    }

private:
    // The manager process; its stdout carries the "key: value" report lines.
    QProcess FProcess;
    // Everything the manager has printed so far. It is kept across calls because
    // readAllStandardOutput consumes what it returns.
    QByteArray FLog;
};

// A client of the test's own on an X display, asking the clipboard's owner for
// conversions the way any program pasting would.
class TRequestor {
public:
    struct TAnswer {
        bool Answered = false; // a SelectionNotify came
        bool Served = false;   // ... naming a property
        // The property the answer arrived in, or None when the owner refused.
        xcb_atom_t Property = XCB_ATOM_NONE;
        // Name of the property's type atom, for example "STRING" or "ATOM".
        QByteArray Type;
        // Bits per item (8, 16 or 32) as the property reports them.
        int Format = 0;
        QByteArray Data;
    };

    // A null display name means the connection goes to the display named by DISPLAY. The 1x1
    // input-only window never shows, but it can own the clipboard and receive properties. It
    // selects PropertyChange so that Now() gets its PropertyNotify events.
    TRequestor()
    {
        C = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
        W = xcb_generate_id(C);
        const std::uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(C, 0, W, Screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
        Clipboard = Atom("CLIPBOARD");
    }
    ~TRequestor() { xcb_disconnect(C); }

    // only_if_exists is 0, so the atom is created when the server does not have it yet. A failed
    // reply gives None.
    xcb_atom_t Atom(const QByteArray& Name)
    {
        Reply<xcb_intern_atom_reply_t> R(
            xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, std::uint16_t(Name.size()), Name.constData()), nullptr));
        return R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // "?" on a failed reply makes any comparison with a real name fail visibly.
    QByteArray Name(xcb_atom_t A)
    {
        Reply<xcb_get_atom_name_reply_t> R(xcb_get_atom_name_reply(C, xcb_get_atom_name(C, A), nullptr));
        return R ? QByteArray(xcb_get_atom_name_name(R.get()), xcb_get_atom_name_name_length(R.get())) : "?";
    }
    // The server's time now, from a property change on our window.
    xcb_timestamp_t Now()
    {
        // Appending zero bytes still counts as a change. The server stamps the PropertyNotify with
        // its current time. Returns 0 when no event arrives within WaitFor's five seconds.
        xcb_change_property(C, XCB_PROP_MODE_APPEND, W, Atom("TEST_CLOCK"), XCB_ATOM_STRING, 8, 0, nullptr);
        const Event E = WaitFor(XCB_PROPERTY_NOTIFY);
        return E ? reinterpret_cast<const xcb_property_notify_event_t*>(E.get())->time : 0;
    }
    xcb_window_t Owner()
    {
        Reply<xcb_get_selection_owner_reply_t> R(
            xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Clipboard), nullptr));
        return R ? R->owner : xcb_window_t(XCB_WINDOW_NONE);
    }
    xcb_window_t Window() const { return W; }
    // The bits of a resource id that name its client rather than the resource.
    std::uint32_t ClientBits() const { return ~xcb_get_setup(C)->resource_id_mask; }
    void TakeClipboard()
    {
        // Uses a real server timestamp rather than CurrentTime. The flush makes the request reach
        // the server at once, so the previous owner (for example a keeper) loses the clipboard
        // without waiting for the next request.
        xcb_set_selection_owner(C, W, Clipboard, Now());
        xcb_flush(C);
    }
    // Replaces Property with Items as format-32 values. The tests use it to lay out MULTIPLE's
    // (target, property) pairs before the request.
    void Put(const QByteArray& Property, xcb_atom_t Type, const QList<xcb_atom_t>& Items)
    {
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, W, Atom(Property), Type, 32,
                            std::uint32_t(Items.size()), Items.constData());
    }
    // Reads up to 1 << 20 32-bit units in one request and leaves the property in place. A missing
    // property has type None, so the answer comes back with an empty Type and no data.
    TAnswer Read(xcb_atom_t Property)
    {
        Reply<xcb_get_property_reply_t> P(xcb_get_property_reply(
            C, xcb_get_property(C, 0, W, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr));
        TAnswer A;
        if (!P || P->type == XCB_ATOM_NONE)
            return A;
        A.Property = Property;
        A.Type = Name(P->type);
        A.Format = P->format;
        A.Data = QByteArray(static_cast<const char*>(xcb_get_property_value(P.get())),
                            xcb_get_property_value_length(P.get()));
        return A;
    }
    // A conversion into a property cleared beforehand (none: an obsolete requestor's way).
    TAnswer Convert(const QByteArray& Target, xcb_timestamp_t Time = XCB_CURRENT_TIME,
                    const QByteArray& Property = "TEST_PROPERTY")
    {
        // An empty Property name becomes None. Otherwise the property is deleted first, so data
        // left by an earlier conversion into it cannot pass as this answer.
        const xcb_atom_t Into = Property.isEmpty() ? xcb_atom_t(XCB_ATOM_NONE) : Atom(Property);
        if (Into != XCB_ATOM_NONE)
            xcb_delete_property(C, W, Into);
        return Request(Atom(Target), Into, Time);
    }
    // MULTIPLE, with its (target, property) pairs already in Property.
    TAnswer ConvertMultiple(const QByteArray& Property) { return Request(Atom("MULTIPLE"), Atom(Property), XCB_CURRENT_TIME); }
    // Splits format-32 data into 32-bit items in the order xcb returns them. A trailing partial
    // item is dropped by the integer division. The same split serves ATOM lists, ATOM_PAIR lists
    // and TIMESTAMP's single INTEGER.
    QList<xcb_atom_t> Atoms(const TAnswer& A) const
    {
        QList<xcb_atom_t> List(A.Data.size() / 4);
        std::memcpy(List.data(), A.Data.constData(), std::size_t(List.size()) * 4);
        return List;
    }

private:
    // xcb hands replies and events over as malloc'd blocks that the caller releases with free.
    // Reply and Event wrap them so every return path frees them.
    struct TFree {
        void operator()(void* P) const { std::free(P); }
    };
    template <typename T> using Reply = std::unique_ptr<T, TFree>;
    using Event = Reply<xcb_generic_event_t>;

    // Sends ConvertSelection and waits for the owner's SelectionNotify. A property of None in the
    // answer means refused: Answered is true, Served is false. No answer within five seconds
    // leaves a default TAnswer with Answered false.
    TAnswer Request(xcb_atom_t Target, xcb_atom_t Into, xcb_timestamp_t Time)
    {
        xcb_convert_selection(C, W, Clipboard, Target, Into, Time);
        const Event E = WaitFor(XCB_SELECTION_NOTIFY);
        if (!E)
            return {};
        const auto* N = reinterpret_cast<const xcb_selection_notify_event_t*>(E.get());
        // Read sets Property itself, but the lines below overwrite it with the notify's property
        // in both cases.
        TAnswer A = N->property == XCB_ATOM_NONE ? TAnswer{} : Read(N->property);
        A.Answered = true;
        A.Served = N->property != XCB_ATOM_NONE;
        A.Property = N->property;
        return A;
    }

    Event WaitFor(int Type)
    {
        // Flushes first, so the request the caller just queued actually reaches the server.
        xcb_flush(C);
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < Deadline && !xcb_connection_has_error(C)) {
            // Drains every queued event and discards those of other types. The 0x7F mask clears
            // the flag the server sets on events sent with SendEvent. A SelectionNotify from
            // another client arrives that way, so without the mask it would never match.
            while (Event E{xcb_poll_for_event(C)})
                if ((E->response_type & 0x7F) == Type)
                    return E;
            // Sleeps on the socket for up to 50 ms instead of spinning. The loop gives up after
            // five seconds or once the connection has an error.
            pollfd P{xcb_get_file_descriptor(C), POLLIN, 0};
            poll(&P, 1, 50);
        }
        return nullptr;
    }

    // Own connection of this requestor, closed in the destructor.
    xcb_connection_t* C = nullptr;
    // Window that requests conversions, receives the answers and can own the clipboard.
    xcb_window_t W = XCB_WINDOW_NONE;
    // CLIPBOARD atom, interned once in the constructor.
    xcb_atom_t Clipboard = XCB_ATOM_NONE;
};

// Starts the keeper directly, as a closing picker does, with Text on its stdin; true
// once it reports that it owns the clipboard.
bool StartKeeper(QProcess& Keeper, const QByteArray& Text, const QString& Display = {})
{
    // A display is given only for a server of the test's own. Otherwise the keeper inherits the
    // test's environment, including its DISPLAY.
    if (!Display.isEmpty()) {
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert("DISPLAY", Display);
        Keeper.setProcessEnvironment(E);
    }
    Keeper.start(PickerPath(), {platform::KeepClipboardArgument});
    if (!Keeper.waitForStarted())
        return false;
    // Closing stdin marks the end of Text. The keeper's reply is then expected as its first output
    // line.
    Keeper.write(Text);
    Keeper.closeWriteChannel();
    QByteArray Said;
    // Reads until a whole line has arrived, or until ten seconds pass without output. An early
    // exit with nothing said, or any other text, makes the exact comparison below fail.
    while (!Said.contains('\n') && Keeper.waitForReadyRead(10000))
        Said += Keeper.readAllStandardOutput();
    return Said == "ready\n";
}

// Another client takes the clipboard; the keeper then has to end by itself.
void EndKeeper(QProcess& Keeper, TRequestor& Other)
{
    // Keeper must exit normally with code 0 within ten seconds of losing ownership. A failed check
    // returns from this helper only, so the calling test runs on to its end.
    Other.TakeClipboard();
    QVERIFY(Keeper.waitForFinished(10000));
    QCOMPARE(Keeper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Keeper.exitCode(), 0);
}

// Plain ASCII, so every text target can carry it.
const QByteArray Code = "#C8641E";
const QByteArray Latin = "Grün";       // in ISO 8859-1 but not ASCII
const QByteArray Wide = "€ 5";         // outside ISO 8859-1
// The ISO 8859-1 bytes expected for Latin wherever the keeper answers with STRING.
const QByteArray LatinBytes = "Gr\xfcn";

} // namespace

class TestE2EClipboardExit : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, and before each data row of a data-driven one.
    void init();

    void codeOutlivesThePickerWithoutAManager_data();
    void codeOutlivesThePickerWithoutAManager();
    void aManagerTakesTheCodeOver();
    void nothingIsKeptWithoutAnOwnCopy_data();
    void nothingIsKeptWithoutAnOwnCopy();

    void keeperServesTheTextTargets_data();
    void keeperServesTheTextTargets();
    void keeperListsItsTargets_data();
    void keeperListsItsTargets();
    void keeperAnswersMultiple();
    void keeperAnswersRequestorsWithoutAProperty();
    void keeperStampsItsOwnership();
    void keeperDetaches();
    void keeperTakesOnlySensibleTexts_data();
    void keeperTakesOnlySensibleTexts();
    void keeperEndsWhenTheServerGoes();
};

void TestE2EClipboardExit::init()
{
    // Each case starts with the clipboard held by another program and no keeper left
    // from an earlier one.
    CopyElsewhere("start");
    // A keeper left from an earlier case ends only after losing the clipboard, so this waits until
    // none is left on the display.
    QTRY_VERIFY(Keepers().isEmpty());
}

void TestE2EClipboardExit::codeOutlivesThePickerWithoutAManager_data()
{
    // Each row gives the code the copy must produce. Typing 200 into red turns the start value
    // #000000 into #C80000.
    QTest::addColumn<QString>("red"); // typed into the red spin edit; empty: nothing typed
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("black, as started") << "" << QByteArray("#000000");
    QTest::newRow("red typed in") << "200" << QByteArray("#C80000");
}

void TestE2EClipboardExit::codeOutlivesThePickerWithoutAManager()
{
    QFETCH(QString, red);
    QFETCH(QByteArray, code);
    {
        TPicker Picker;
        CopyCode(Picker, red, code);
        Picker.Close();
        // The picker must exit with code 0 within 15 seconds. The block ends here so TPicker is
        // gone before the checks.
        QCOMPARE(Picker.WaitForExit(15000), 0);
    }
    // The keeper owned the clipboard before the picker was gone.
    QVERIFY(TRequestor().Owner() != XCB_WINDOW_NONE);
    // Exactly one keeper runs for this display.
    QCOMPARE(Keepers().size(), 1);
    QCOMPARE(Paste().Data, code);
    // Each target is pasted separately. QVERIFY2 names the target that was refused.
    for (const char* Target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8", "text/plain"}) {
        const TPaste P = Paste(Target);
        QVERIFY2(P.Served, Target);
        QCOMPARE(P.Data, code);
    }
    // Once another program copies, the keeper has nothing left to do.
    CopyElsewhere("x");
    // Losing ownership must end the keeper on its own.
    QTRY_VERIFY(Keepers().isEmpty());
    QCOMPARE(Paste().Data, QByteArray("x"));
}

void TestE2EClipboardExit::aManagerTakesTheCodeOver()
{
    TManager Manager;
    QVERIFY(Manager.WaitForLine("ready"));
    TRequestor R;
    xcb_window_t PickerWindow = XCB_WINDOW_NONE;
    {
        TPicker Picker;
        // Base 0 accepts the window id in hex with a 0x prefix as well as in decimal.
        PickerWindow = Picker.WindowId().toUInt(nullptr, 0);
        CopyCode(Picker, "200", "#C80000");
        Picker.Close();
        QCOMPARE(Picker.WaitForExit(15000), 0);
    }
    // Qt's xcb plugin handed the clipboard over (SAVE_TARGETS) as the picker quit, and
    // the manager read it from the picker's own connection, not from a keeper.
    QVERIFY(Manager.WaitForLine("owner"));
    QCOMPARE(Manager.Value("saved"), QByteArray("#C80000"));
    const xcb_window_t From = Manager.Value("from").toUInt();
    QVERIFY(From != XCB_WINDOW_NONE);
    // Equal client bits show that the window the manager read from belongs to the picker's own
    // connection.
    QCOMPARE(From & R.ClientBits(), PickerWindow & R.ClientBits());
    QVERIFY(Manager.Value("targets").split(' ').contains("UTF8_STRING"));
    // The manager printed no "failed" line.
    QVERIFY(Manager.Value("failed").isNull());
    QCOMPARE(Paste().Data, QByteArray("#C80000"));
    // With a manager taking over, no keeper is started.
    QVERIFY(Keepers().isEmpty());
    // The manager alone holds it: once it is gone, nobody owns the clipboard.
    Manager.Stop();
    // QTRY, because the manager's clipboard ownership ends only once the server has seen it
    // disconnect.
    QTRY_VERIFY(!Paste().Served);
}

void TestE2EClipboardExit::nothingIsKeptWithoutAnOwnCopy_data()
{
    QTest::addColumn<bool>("copy");    // the picker copied a code ...
    QTest::addColumn<bool>("overtaken"); // ... and another program copied after it
    QTest::addColumn<bool>("manager");
    QTest::newRow("never copied") << false << false << false;
    QTest::newRow("copied, then another program copied") << true << true << false;
    QTest::newRow("never copied, with a manager") << false << false << true;
}

void TestE2EClipboardExit::nothingIsKeptWithoutAnOwnCopy()
{
    QFETCH(bool, copy);
    QFETCH(bool, overtaken);
    QFETCH(bool, manager);
    // The manager is optional; a null pointer means none runs in this row.
    std::unique_ptr<TManager> Manager(manager ? new TManager : nullptr);
    // Short-circuits when no manager runs.
    QVERIFY(!Manager || Manager->WaitForLine("ready"));
    {
        TPicker Picker;
        if (copy)
            CopyCode(Picker, "", "#000000");
        if (overtaken)
            CopyElsewhere("later");
        Picker.Close();
        QCOMPARE(Picker.WaitForExit(15000), 0);
    }
    QVERIFY(Keepers().isEmpty());
    // The clipboard still holds what init put there ("start"), or the later copy in the overtaken
    // row.
    QCOMPARE(Paste().Data, QByteArray(overtaken ? "later" : "start"));
    if (Manager) {
        QVERIFY(Manager->Running());
        // The manager never saved anything, because the picker had no copy of its own to hand
        // over.
        QVERIFY(Manager->Value("saved").isNull());
    }
}

void TestE2EClipboardExit::keeperServesTheTextTargets_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("served");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("data");
    for (const char* T : {"UTF8_STRING", "text/plain;charset=utf-8"})
        QTest::addRow("code as %s", T) << Code << QByteArray(T) << true << QByteArray(T) << Code;
    QTest::newRow("code as STRING") << Code << QByteArray("STRING") << true << QByteArray("STRING") << Code;
    // The rows state the keeper's rules: TEXT is answered as STRING when the text fits ISO 8859-1
    // and as UTF8_STRING otherwise. STRING is refused beyond ISO 8859-1. text/plain is served only
    // for ASCII. Non-text targets are refused.
    QTest::newRow("code as TEXT") << Code << QByteArray("TEXT") << true << QByteArray("STRING") << Code;
    QTest::newRow("code as text/plain") << Code << QByteArray("text/plain") << true << QByteArray("text/plain") << Code;
    QTest::newRow("code as image/png") << Code << QByteArray("image/png") << false << QByteArray() << QByteArray();
    QTest::newRow("code as COMPOUND_TEXT") << Code << QByteArray("COMPOUND_TEXT") << false << QByteArray() << QByteArray();
    QTest::newRow("code as DELETE") << Code << QByteArray("DELETE") << false << QByteArray() << QByteArray();
    QTest::newRow("Latin-1 as UTF8_STRING") << Latin << QByteArray("UTF8_STRING") << true << QByteArray("UTF8_STRING") << Latin;
    QTest::newRow("Latin-1 as STRING") << Latin << QByteArray("STRING") << true << QByteArray("STRING") << LatinBytes;
    QTest::newRow("Latin-1 as TEXT") << Latin << QByteArray("TEXT") << true << QByteArray("STRING") << LatinBytes;
    QTest::newRow("Latin-1 as text/plain") << Latin << QByteArray("text/plain") << false << QByteArray() << QByteArray();
    QTest::newRow("euro as UTF8_STRING") << Wide << QByteArray("UTF8_STRING") << true << QByteArray("UTF8_STRING") << Wide;
    QTest::newRow("euro as STRING") << Wide << QByteArray("STRING") << false << QByteArray() << QByteArray();
    QTest::newRow("euro as TEXT") << Wide << QByteArray("TEXT") << true << QByteArray("UTF8_STRING") << Wide;
}

void TestE2EClipboardExit::keeperServesTheTextTargets()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, target);
    QFETCH(bool, served);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, data);
    QProcess Keeper;
    // Each row starts a fresh keeper with its own text.
    QVERIFY(StartKeeper(Keeper, text));
    TRequestor R;
    const TRequestor::TAnswer A = R.Convert(target);
    QVERIFY(A.Answered);
    QCOMPARE(A.Served, served);
    if (served) {
        // The answer must come in the property the requestor named, as 8-bit data.
        QCOMPARE(A.Property, R.Atom("TEST_PROPERTY"));
        QCOMPARE(A.Type, type);
        QCOMPARE(A.Format, 8);
        QCOMPARE(A.Data, data);
    }
    EndKeeper(Keeper, R);
}

// Always lists the targets offered for any text. STRING is added for text that fits ISO 8859-1,
// and text/plain only for ASCII.
void TestE2EClipboardExit::keeperListsItsTargets_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("targets");
    const QByteArrayList Always{"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "text/plain;charset=utf-8", "TEXT"};
    QTest::newRow("ASCII") << Code << Always + QByteArrayList{"STRING", "text/plain"};
    QTest::newRow("Latin-1") << Latin << Always + QByteArrayList{"STRING"};
    QTest::newRow("beyond Latin-1") << Wide << Always;
}

void TestE2EClipboardExit::keeperListsItsTargets()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, targets);
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, text));
    TRequestor R;
    const TRequestor::TAnswer A = R.Convert("TARGETS");
    QVERIFY(A.Served);
    QCOMPARE(A.Type, QByteArray("ATOM"));
    QCOMPARE(A.Format, 32);
    QByteArrayList Names;
    for (const xcb_atom_t Atom : R.Atoms(A))
        Names << R.Name(Atom);
    // Both lists are sorted, so the keeper's order does not matter. A duplicate entry would still
    // make them differ.
    std::sort(Names.begin(), Names.end());
    std::sort(targets.begin(), targets.end());
    QCOMPARE(Names, targets);
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperAnswersMultiple()
{
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, Latin));
    TRequestor R;
    // Four pairs: UTF8_STRING and STRING can be served, image/png and a nested MULTIPLE cannot.
    const QList<xcb_atom_t> Asked{R.Atom("UTF8_STRING"), R.Atom("TEST_P1"), R.Atom("image/png"), R.Atom("TEST_P2"),
                                  XCB_ATOM_STRING,       R.Atom("TEST_P3"), R.Atom("MULTIPLE"),  R.Atom("TEST_P4")};
    // The pairs must be in place as ATOM_PAIR before the request, since the owner reads them from
    // this property.
    R.Put("TEST_PAIRS", R.Atom("ATOM_PAIR"), Asked);
    const TRequestor::TAnswer A = R.ConvertMultiple("TEST_PAIRS");
    QVERIFY(A.Served);
    QCOMPARE(A.Type, QByteArray("ATOM_PAIR"));
    // The pairs that could not be converted have their property replaced by None.
    QList<xcb_atom_t> Expected = Asked;
    // Items 3 and 7 are the properties of the second and fourth pairs (image/png and the nested
    // MULTIPLE).
    Expected[3] = Expected[7] = XCB_ATOM_NONE;
    QCOMPARE(R.Atoms(A), Expected);
    const TRequestor::TAnswer Utf8 = R.Read(R.Atom("TEST_P1"));
    QCOMPARE(Utf8.Type, QByteArray("UTF8_STRING"));
    QCOMPARE(Utf8.Data, Latin);
    const TRequestor::TAnswer Latin1 = R.Read(R.Atom("TEST_P3"));
    QCOMPARE(Latin1.Type, QByteArray("STRING"));
    QCOMPARE(Latin1.Data, LatinBytes);
    // A refused pair's property stays unset, so its type is empty.
    QVERIFY(R.Read(R.Atom("TEST_P2")).Type.isEmpty());
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperAnswersRequestorsWithoutAProperty()
{
    // Old clients name no property; the answer then goes into the target's own name.
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, Code));
    TRequestor R;
    // An empty property name makes Convert send None.
    const TRequestor::TAnswer A = R.Convert("UTF8_STRING", XCB_CURRENT_TIME, {});
    QVERIFY(A.Served);
    QCOMPARE(A.Property, R.Atom("UTF8_STRING"));
    QCOMPARE(A.Data, Code);
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperStampsItsOwnership()
{
    TRequestor R;
    // Before is taken before the keeper starts, and After only once it has reported ready. The
    // ownership time must fall between them.
    const xcb_timestamp_t Before = R.Now();
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, Code));
    const xcb_timestamp_t After = R.Now();
    const TRequestor::TAnswer A = R.Convert("TIMESTAMP");
    QVERIFY(A.Served);
    QCOMPARE(A.Type, QByteArray("INTEGER"));
    QCOMPARE(A.Format, 32);
    QCOMPARE(A.Data.size(), 4);
    // TIMESTAMP arrives as one 32-bit INTEGER, read with the same split as atoms.
    const xcb_timestamp_t Since = R.Atoms(A).value(0);
    QVERIFY2(Before <= Since && Since <= After, qPrintable(QString("%1 <= %2 <= %3").arg(Before).arg(Since).arg(After)));
    // A request stamped before the keeper took the clipboard was meant for its earlier owner.
    const TRequestor::TAnswer Early = R.Convert("UTF8_STRING", Since - 1);
    QVERIFY(Early.Answered);
    QVERIFY(!Early.Served);
    // The boundary is inclusive: with Since at 1000, a request stamped 999 is refused, while 1000
    // and any later time are served.
    QCOMPARE(R.Convert("UTF8_STRING", Since).Data, Code);
    QCOMPARE(R.Convert("UTF8_STRING", After).Data, Code);
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperDetaches()
{
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, Code));
    const QString Dir = QString("/proc/%1").arg(Keeper.processId());
    // /proc/PID/stat: pid (comm) state ppid pgrp session ...
    const QByteArray Stat = ReadProc(Dir + "/stat");
    // The command name in parentheses may itself contain spaces or parentheses, so fields are
    // counted after the last ')' and the space after it. Index 0 is then the state, 1 the parent,
    // 2 the process group and 3 the session.
    const QList<QByteArray> Fields = Stat.mid(Stat.lastIndexOf(')') + 2).split(' ');
    const QByteArray Pid = QByteArray::number(Keeper.processId());
    QCOMPARE(Fields.value(2), Pid); // its own process group
    QCOMPARE(Fields.value(3), Pid); // and session
    // StartKeeper already read "ready" from the keeper's stdout, so these checks show its standard
    // streams were redirected only after that report.
    for (const char* Fd : {"0", "1", "2"})
        QCOMPARE(QFile::symLinkTarget(Dir + "/fd/" + Fd), QString("/dev/null"));
    QCOMPARE(QFile::symLinkTarget(Dir + "/cwd"), QString("/"));
    QByteArray IgnoredMask;
    // SigIgn is a hex mask of ignored signals in which signal n is bit n - 1.
    for (const QByteArray& Line : ReadProc(Dir + "/status").split('\n'))
        if (Line.startsWith("SigIgn:"))
            IgnoredMask = Line.mid(7).trimmed();
    bool Hex = false;
    const qulonglong Ignored = IgnoredMask.toULongLong(&Hex, 16);
    QVERIFY2(Hex, IgnoredMask.constData());
    QVERIFY2(Ignored & (1ull << (SIGHUP - 1)), "SIGHUP is not ignored");
    TRequestor R;
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperTakesOnlySensibleTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("kept");
    // The rows test both sides of the limit: exactly Max bytes is kept, one more byte is refused.
    const auto Max = qsizetype(platform::MaxKeptTextBytes);
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one character") << QByteArray("a") << true;
    QTest::newRow("at the limit") << QByteArray(Max, 'a') << true;
    QTest::newRow("over the limit") << QByteArray(Max + 1, 'a') << false;
    QTest::newRow("not UTF-8") << LatinBytes << false;
    QTest::newRow("cut off in a character") << QByteArray("#C8641E\xe8\xbb") << false;
}

void TestE2EClipboardExit::keeperTakesOnlySensibleTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, kept);
    TRequestor R;
    // The test owns the clipboard first, so a refused text can be shown to leave ownership
    // unchanged.
    R.TakeClipboard();
    QCOMPARE(R.Owner(), R.Window());
    QProcess Keeper;
    QCOMPARE(StartKeeper(Keeper, text), kept);
    if (!kept) {
        // A refused keeper may already have exited while StartKeeper was reading; otherwise it
        // gets ten seconds.
        QVERIFY(Keeper.state() == QProcess::NotRunning || Keeper.waitForFinished(10000));
        QCOMPARE(Keeper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Keeper.exitCode(), 1);
        // The refusal message on stderr names the keeper argument.
        QVERIFY(Keeper.readAllStandardError().contains(platform::KeepClipboardArgument));
        QCOMPARE(R.Owner(), R.Window()); // the clipboard was left alone
        return;
    }
    // An accepted text means the keeper took the clipboard from the test's window.
    QVERIFY(R.Owner() != R.Window());
    QCOMPARE(R.Convert("UTF8_STRING").Data, text);
    EndKeeper(Keeper, R);
}

void TestE2EClipboardExit::keeperEndsWhenTheServerGoes()
{
    // A display of its own, so that this test's server stays.
    QProcess Server;
    // With -displayfd 1, Xvfb chooses a free display number and writes it, followed by a newline,
    // to its stdout. -nolisten tcp keeps it to local connections.
    Server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "64x64x24", "-nolisten", "tcp"});
    QVERIFY(Server.waitForStarted());
    QByteArray Number;
    while (!Number.contains('\n') && Server.waitForReadyRead(10000))
        Number += Server.readAllStandardOutput();
    QVERIFY2(!Number.trimmed().isEmpty(), "Xvfb did not start");
    QProcess Keeper;
    QVERIFY(StartKeeper(Keeper, Code, ":" + QString::fromLatin1(Number.trimmed())));
    // Ending the server cuts the keeper's connection. The keeper must notice this and exit with
    // code 0 rather than hang or crash.
    Server.terminate();
    QVERIFY(Server.waitForFinished(10000));
    QVERIFY(Keeper.waitForFinished(10000));
    QCOMPARE(Keeper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Keeper.exitCode(), 0);
}

// QTEST_MAIN provides main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestE2EClipboardExit)
#include "test_e2e_clipboard_exit.moc"
