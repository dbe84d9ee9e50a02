// The Debian package as a user gets it: its name, version and dependencies, then
// installed with apt, started from PATH on the display, and removed again.
#include "BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <unistd.h>

namespace {

// BuiltPackage looks here for exactly one tpicker_*.deb; Version must match both the package's
// Version field and what dpkg-query reports once it is installed.
const QString PackageDir = QStringLiteral(PACKAGE_DIR); // from cpack
const QString Version = QStringLiteral(TAVRIN_VERSION);

// Status is -1 when the program did not exit normally, so a crash or a timeout never passes a
// check for 0.
struct TRun {
    int Status = -1;
    QString Output;
};

// Runs a program to its end; stdout and stderr together, for the failure message.
TRun Run(const QString& Program, const QStringList& Args, int TimeoutMs = 60000)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // Debconf reads this so apt-get and dpkg never stop to ask a question under the test.
    Env.insert("DEBIAN_FRONTEND", "noninteractive");
    P.setProcessEnvironment(Env);
    P.start(Program, Args);
    if (!P.waitForFinished(TimeoutMs)) {
        P.kill();
        P.waitForFinished();
    }
    // A program killed after the timeout ends with CrashExit and so also gives -1.
    const int Status = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    return {Status, QString::fromUtf8(P.readAll())};
}

QString BuiltPackage()
{
    // Zero matches and several matches both give an empty path, so a stale second package fails
    // the tests instead of being tested by chance.
    const QStringList Debs = QDir(PackageDir).entryList({"tpicker_*.deb"}, QDir::Files);
    return Debs.size() == 1 ? QDir(PackageDir).filePath(Debs.first()) : QString();
}

// Package names in a Depends field, without versions or alternatives.
QStringList DependedOn(const QString& Field)
{
    QStringList Names;
    // For example, "libc6 (>= 2.34), libqt6gui6 | libqt5gui5" splits into three items, and
    // trimming and keeping the first word gives libc6, libqt6gui6 and libqt5gui5, so every
    // alternative counts as named.
    for (const QString& Item : Field.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        Names.append(Item.trimmed().section(' ', 0, 0));
    return Names;
}

// The Debian packages that hold a shared library, by its soname.
QStringList Owners(const QString& Soname)
{
    QStringList Names;
    // dpkg -S prints lines such as "libfoo1:amd64: /usr/lib/libfoo.so.1". Text before ": /" is a
    // comma-separated package list, and ':' then drops the architecture. Lines without ": /" are
    // skipped.
    for (const QString& Line : Run("dpkg", {"-S", "*/" + Soname}).Output.split('\n', Qt::SkipEmptyParts))
        if (Line.contains(": /"))
            for (const QString& Name : Line.section(": /", 0, 0).split(','))
                Names.append(Name.trimmed().section(':', 0, 0));
    return Names;
}

bool PackageInstalled()
{
    // Only this exact status counts, so a package removed but with its configuration left is not
    // installed.
    return Run("dpkg-query", {"-W", "-f", "${Status}", "tpicker"}).Output == "install ok installed";
}

QString WaitForWindow(qint64 Pid)
{
    // Up to 100 searches 50 ms apart, plus xdotool's own time, for a visible window of that
    // process titled exactly Tavrin Picker.
    for (int Try = 0; Try < 100; ++Try) {
        const QString Id = Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(Pid),
                                           "--name", "^Tavrin Picker$"}).Output.section('\n', 0, 0).trimmed();
        if (!Id.isEmpty())
            return Id;
        QThread::msleep(50);
    }
    return {};
}

// Files the package puts on the system.
const QStringList PackagedFiles = {
    "/usr/bin/tpicker",
    "/usr/share/applications/tpicker.desktop",
    "/usr/share/icons/hicolor/16x16/apps/tpicker.png",
    "/usr/share/icons/hicolor/256x256/apps/tpicker.png",
    "/usr/share/metainfo/example.tavrin.tpicker.metainfo.xml",
};

} // namespace

class TestE2EPackage : public QObject {
    Q_OBJECT
private slots:
    void packageFields();
    void packageInstallsRunsAndRemoves();
};

// Name and version from the project; Depends names the font and, for every library the
// program links, the package that holds it.
void TestE2EPackage::packageFields()
{
    const QString Deb = BuiltPackage();
    QVERIFY2(!Deb.isEmpty(), qPrintable("no single tpicker_*.deb in " + PackageDir));
    QCOMPARE(Run("dpkg-deb", {"-f", Deb, "Package"}).Output.trimmed(), QString("tpicker"));
    QCOMPARE(Run("dpkg-deb", {"-f", Deb, "Version"}).Output.trimmed(), Version);
    const QString Depends = Run("dpkg-deb", {"-f", Deb, "Depends"}).Output.trimmed();
    const QStringList Names = DependedOn(Depends);
    QVERIFY2(Names.contains("fonts-ipafont-gothic"), qPrintable(Depends));

    QTemporaryDir Unpacked;
    QCOMPARE(Run("dpkg-deb", {"-x", Deb, Unpacked.path()}).Status, 0);
    const TRun Dump = Run("objdump", {"-p", Unpacked.filePath("usr/bin/tpicker")});
    QCOMPARE(Dump.Status, 0);
    // Each NEEDED line of the dynamic section gives one soname the program links.
    const auto Needed = QRegularExpression(R"(^\s*NEEDED\s+(\S+)$)", QRegularExpression::MultilineOption).globalMatch(Dump.Output);
    bool AnyLibrary = false;
    for (const auto& M : Needed) {
        AnyLibrary = true;
        const QStringList Holders = Owners(M.captured(1));
        QVERIFY2(!Holders.isEmpty(), qPrintable("no package holds " + M.captured(1)));
        // A library passes if any one package holding it is named in Depends.
        const bool Listed = std::any_of(Holders.begin(), Holders.end(), [&](const QString& H) { return Names.contains(H); });
        QVERIFY2(Listed, qPrintable(M.captured(1) + " (" + Holders.join(", ") + ") is not in Depends: " + Depends));
    }
    QVERIFY2(AnyLibrary, "the packaged program links no libraries");
}

void TestE2EPackage::packageInstallsRunsAndRemoves()
{
    if (geteuid() != 0)
        QSKIP("installing the .deb with apt-get needs root (CI runs as root); not root, so skipped");
    const QString Deb = BuiltPackage();
    QVERIFY2(!Deb.isEmpty(), qPrintable("no single tpicker_*.deb in " + PackageDir));
    // The lock timeout makes apt wait up to 600 s for another dpkg run instead of failing at once.
    const QStringList Apt = {"-y", "-q", "-o", "DPkg::Lock::Timeout=600"};

    // Removed again when a check below fails.
    struct TRemove {
        QStringList Args;
        // Runs however the test returns, including the early return of a failed check. After the
        // removal at the end, PackageInstalled is false and it does nothing.
        ~TRemove()
        {
            if (PackageInstalled())
                Run("apt-get", Args, 900000);
        }
    } Remove{Apt + QStringList{"remove", "tpicker"}};
    // 900000 ms is fifteen minutes, for downloading and installing dependencies.
    const TRun Install = Run("apt-get", Apt + QStringList{"install", Deb}, 900000);
    QVERIFY2(Install.Status == 0, qPrintable(Install.Output));
    QVERIFY(PackageInstalled());
    QCOMPARE(Run("dpkg-query", {"-W", "-f", "${Version}", "tpicker"}).Output, Version);
    for (const QString& File : PackagedFiles)
        QVERIFY2(QFile::exists(File), qPrintable(File + " is not installed"));

    // Being found first on PATH at /usr/bin shows that a user's plain "tpicker" starts the
    // installed copy.
    QCOMPARE(QStandardPaths::findExecutable("tpicker"), QString("/usr/bin/tpicker"));
    QProcess Picker;
    // The picker's stderr goes to the test log; its stdout is never read.
    Picker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Picker.start("tpicker", {});
    QVERIFY2(Picker.waitForStarted(), qPrintable(Picker.errorString()));
    const QString Window = WaitForWindow(Picker.processId());
    QVERIFY2(!Window.isEmpty(), "the installed picker showed no window");
    QCOMPARE(Run("xdotool", {"getwindowname", Window}).Output.trimmed(), QString("Tavrin Picker"));
    // Only that it ends within ten seconds after SIGTERM is checked, not its exit status.
    Picker.terminate();
    QVERIFY(Picker.waitForFinished(10000));

    const TRun Removal = Run("apt-get", Apt + QStringList{"remove", "tpicker"}, 900000);
    QVERIFY2(Removal.Status == 0, qPrintable(Removal.Output));
    QVERIFY(!PackageInstalled());
    for (const QString& File : PackagedFiles)
        QVERIFY2(!QFile::exists(File), qPrintable(File + " is left after removal"));
}

// The test makes no window of its own; the picker reaches the display through the inherited
// environment.
QTEST_GUILESS_MAIN(TestE2EPackage)
#include "test_e2e_package.moc"
