// The colour helpers on the main window: the codes with the web-safe swatch they
// paint, the bar snapshot and the preview swatch. The codes alone are unit tests
// (tests/unit/test_colour_codes.cpp).
#include "ColorLabel.h"
#include "HTMLColor.h"
#include "Label.h"
#include "PickerFixture.h"
#include "ScrollBar.h"
#include "Slider.h"

#include <QtTest>

// Each test gets a new fixture, so the bars and swatches start from the fixture's state.
class TestColour : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture = new TPickerFixture; }
    void cleanup() { delete Fixture; }

    void codes_data();
    void codes();
    void sliderSnapshotAndBars();
    void colorLabelPaintsTheSwatch();

private:
    TPickerFixture* Fixture = nullptr;
};

void TestColour::codes_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("websafe");
    // html is each channel as two upper-case hex digits. websafe snaps each channel to the nearest
    // multiple of 51. For 77, 127, 128: 77 goes to 102 (25 away, not 26), 127 to 102, and 128 to
    // 153, giving #666699.
    QTest::newRow("200,100,30") << 200 << 100 << 30 << "#C8641E" << "#CC6633";
    QTest::newRow("black") << 0 << 0 << 0 << "#000000" << "#000000";
    QTest::newRow("white") << 255 << 255 << 255 << "#FFFFFF" << "#FFFFFF";
    QTest::newRow("leading zeros, upper case") << 5 << 10 << 171 << "#050AAB" << "#000099";
    QTest::newRow("green and blue snap too") << 25 << 26 << 76 << "#191A4C" << "#003333";
    QTest::newRow("77,127,128") << 77 << 127 << 128 << "#4D7F80" << "#666699";
    QTest::newRow("178,179,229") << 178 << 179 << 229 << "#B2B3E5" << "#99CCCC";
    QTest::newRow("230,255,0") << 230 << 255 << 0 << "#E6FF00" << "#FFFF00";
    QTest::newRow("already web-safe") << 51 << 102 << 153 << "#336699" << "#336699";
}

void TestColour::codes()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, html);
    QFETCH(QString, websafe);
    THTMLColor Codes;
    QCOMPARE(Codes.GetHTMLCode(r, g, b), html);
    QCOMPARE(Codes.GetWebSafeCode(r, g, b), websafe);
    // The swatch shows the colour the web-safe code names.
    const TColor Swatch = FrmMain->lblSWebSafe->Color();
    QCOMPARE(Codes.GetHTMLCode(RedOf(Swatch), GreenOf(Swatch), BlueOf(Swatch)), websafe);
    // The top byte must be zero, an RGB value with nothing above its three channels.
    QCOMPARE(Swatch >> 24, 0u);
}

void TestColour::sliderSnapshotAndBars()
{
    TSlider Slider;
    // A new slider starts at colour 0, before any reading.
    QCOMPARE(Slider.GetColor(), TColor(0));
    FrmMain->sclRed->SetPosition(0x12);
    FrmMain->sclGreen->SetPosition(0x34);
    FrmMain->sclBlue->SetPosition(0x56);
    QCOMPARE(Slider.GetColor(), TColor(0)); // a snapshot, not a view of the bars
    Slider.ReadBars();
    // The snapshot packs red in the low byte and blue in the high one, so bars 0x12, 0x34, 0x56
    // read as 0x563412.
    QCOMPARE(Slider.GetColor(), TColor(0x563412));
    Slider.SetBars(200, 100, 30);
    QCOMPARE(FrmMain->sclRed->Position(), 200);
    QCOMPARE(FrmMain->sclGreen->Position(), 100);
    QCOMPARE(FrmMain->sclBlue->Position(), 30);
    QCOMPARE(Slider.GetColor(), TColor(0x563412)); // until the next snapshot
    // ResetBars puts the bars back to zero, as the next snapshot shows.
    Slider.ResetBars();
    Slider.ReadBars();
    QCOMPARE(Slider.GetColor(), TColor(0));
}

void TestColour::colorLabelPaintsTheSwatch()
{
    TColorLabel Swatch;
    QCOMPARE(Swatch.Color(), TColor(0));
    // Each colour, the special values clBtnFace and clInvalid among them, is kept as given and
    // written through to the main window's Label1.
    for (TColor C : {TColor(0x1E64C8), clBtnFace, clInvalid, TColor(0)}) {
        Swatch.SetColor(C);
        QCOMPARE(Swatch.Color(), C);
        QCOMPARE(FrmMain->Label1->Color(), C);
    }
}

QTEST_MAIN(TestColour)
#include "test_colour.moc"
