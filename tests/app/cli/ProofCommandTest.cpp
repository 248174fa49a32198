// Runs quillory-cli proof as a script would, against the local stand-in service: the token
// from the environment, the addresses from the command line or the profile, progress on
// standard error and one JSON line on standard output; failures exit 1 with their message.
#include "document/Json.h"
#include "document/ProjectFile.h"
#include "output/OutputFixtures.h"
#include "output/ProofServiceSettings.h"
#include "session/Preferences.h"
#include "support/CliRun.h"
#include "support/ProofServiceDouble.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Each test gets its own folder and its own service double. The double lives in the test process
// while the tool is a separate one, so requests cross a real connection and are recorded for the
// checks.
class ProofCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProofServiceDouble service;

    QString path(const QString& name) const { return dir.filePath(name); }

    // The tool runs while this thread's event loop turns, so the stand-in can answer it.
    CliRun run(const QStringList& args, const std::optional<QString>& token) const
    {
        // Outlives the process, because locals are destroyed in reverse order.
        QTemporaryDir runtime;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QUILLORY_PROFILE"), path(QStringLiteral("profile")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Removed first, so that a token set in the shell running the tests cannot reach the tool.
        // With std::nullopt the variable is then truly absent, which the "no token" case relies
        // on.
        environment.remove(QStringLiteral("QUILLORY_PROOF_TOKEN"));
        if (token)
            environment.insert(QStringLiteral("QUILLORY_PROOF_TOKEN"), *token);
        process.setProcessEnvironment(environment);
        process.start(cliPath(), QStringList{QStringLiteral("proof")} + args);
        // A plain waitForFinished() would block this thread, the service double could not reply
        // and both sides would wait until the timeout. qWaitFor() keeps handling events while it
        // polls. Right after start() the state is Starting, so the condition does not hold too
        // early; a tool that fails to start ends the wait as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // The three options that point the tool at the service double. Tests leave them out to see
    // what happens with addresses from the profile, or with none.
    QStringList addresses() const
    {
        const ProofServiceSettings settings = service.settings();
        return {QStringLiteral("--site"),    settings.site,   QStringLiteral("--api"), settings.api,
                QStringLiteral("--account"), settings.account};
    }

    // A cover and one spread with a red photo inside the file.
    QString writeProject()
    {
        // 600 × 400 pixels, which agrees with the aspect ratio of 1.5 set below.
        const QByteArray inside = encodedPicture(solidPicture(600, 400, QColor(200, 30, 30)), "JPEG", 95);
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "held";
        photo->name = "held.jpg";
        photo->size = double(inside.size());
        photo->aspectRatio = 1.5;
        // The thumbnail, the display address and the file all hold the same full picture, so
        // whichever one is read gives the same red.
        photo->thumbBlob = bytesOf(inside);
        photo->thumbUrl.bytes = photo->thumbBlob;
        photo->url.bytes = photo->thumbBlob;
        photo->file = bytesOf(inside);
        Album album;
        album.settings = squareAlbum("Trip");
        album.photos = PhotoList(std::vector<PhotoRef>{photo});
        // The cover counts as a spread for the upload: with the one inner spread it makes the 2
        // that the tests expect in the summary and in the progress lines.
        auto cover = std::make_shared<Spread>();
        cover->id = "cover";
        cover->isCoverKey = true;
        album.spreads = SpreadList(std::vector<SpreadRef>{cover, spread({frameAt("l-1", 0, 0, 100, 100, photo)}, {}, "a")});
        QFile file(path(QStringLiteral("Trip.album")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const Bytes& piece : projectFilePieces(album, {photo->file}, false, 0))
            file.write(reinterpret_cast<const char*>(piece->data()), qint64(piece->size()));
        // The file closes on return, so the project is completely written before run() hands its
        // path to the tool.
        return file.fileName();
    }
};

TEST_F(ProofCommandTest, UploadsANewOnlineAlbumAndPrintsItsLink)
{
    const QString project = writeProject();
    const CliRun result = run(
        QStringList{project, QStringLiteral("--new"), QStringLiteral("Smith proofs"), QStringLiteral("--numbers")} + addresses(),
        service.accountToken);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Trimming drops the final line break; one remaining piece proves that nothing but the summary
    // went to standard output.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    // Parsing with exceptions off turns malformed output into a failed comparison rather than an
    // exception thrown out of the test.
    const Json summary = Json::parse(lines[0].toStdString(), nullptr, false);
    // The expected text is parsed and dumped too, so spacing in the literal does not matter, only
    // the content.
    EXPECT_EQ(summary.dump(),
              Json::parse(QStringLiteral(R"({"link":"%1/albums/smith-proofs","title":"Smith proofs","spreads":2})")
                              .arg(service.root())
                              .toStdString())
                  .dump());
    // The brackets count finished steps, not the current one: while spread 2 is on its way only
    // one is done, hence 1/2, and 2/2 appears once publishing starts.
    EXPECT_TRUE(result.err.contains("Uploading spread 2 of 2 (1/2)")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Publishing the new album revision (2/2)"));
    EXPECT_TRUE(result.err.contains("Proof uploaded and link created"));
    // One registration for the cover and one for the inner spread.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/spreads/register")).size(), 2u);
    // Uploaded file names are numbered from 1.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/spreads/sign")).front().json().value("file_name", ""), "spread_1.jpg");
    // Neither the account token given through the environment nor the service's API token may show
    // up in the output, as a script may well keep both streams in a log.
    for (const QByteArray& secret : {service.accountToken.toUtf8(), service.apiToken.toUtf8()}) {
        EXPECT_FALSE(result.err.contains(secret));
        EXPECT_FALSE(result.out.contains(secret));
    }
}

TEST_F(ProofCommandTest, TheProfilesAddressesServeWhenNoneAreGiven)
{
    const QString project = writeProject();
    // The same folder that run() names in QUILLORY_PROFILE, so the settings saved here are the
    // ones the tool finds.
    QDir().mkpath(path(QStringLiteral("profile")));
    {
        // The inner scope destroys this object before the tool starts, so the two do not hold the
        // settings file at the same time.
        Preferences preferences(path(QStringLiteral("profile/settings.ini")));
        saveProofServiceSettings(preferences, service.settings());
    }
    // The album u-1 does not exist yet, so the replacement is refused with status 1. The call
    // itself is well formed, otherwise the status would be 2.
    const CliRun result = run({project, QStringLiteral("--replace"), QStringLiteral("u-1")}, service.accountToken);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("Choose an online album.")) << result.err.toStdString();
    // Proves that the profile's addresses were used: the request reached the double, and trading
    // the account token for an API token came first.
    EXPECT_EQ(service.lines().first(), QStringLiteral("POST /account/app-api-token.php"));

    // With the album added, the very same call succeeds. Only the service's state has changed
    // between the two runs.
    service.addAlbum(QStringLiteral("u-1"), QStringLiteral("Smith Wedding"), QStringLiteral("smith"), 9);
    const CliRun replaced = run({project, QStringLiteral("--replace"), QStringLiteral("u-1")}, service.accountToken);
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // The title comes from the online album being replaced, not from the project, which is called
    // "Trip".
    EXPECT_TRUE(replaced.out.contains("\"title\":\"Smith Wedding\""));
}

TEST_F(ProofCommandTest, FailuresExitWithTheirMessage)
{
    const QString project = writeProject();
    // One failing call: its arguments, the token to set (std::nullopt for none), and the exit
    // status and message to expect. The `what` text only names the case in a failure report.
    struct Case {
        const char* what;
        QStringList args;
        std::optional<QString> token;
        int status;
        const char* message;
    };
    const QStringList make{project, QStringLiteral("--new"), QStringLiteral("X")};
    // Status 2 stands for a wrong combination of options, status 1 for a well-formed call that
    // fails later. "no addresses" depends on this test never writing a profile, since the tool
    // would otherwise take the addresses from there.
    const std::vector<Case> cases{
        {"no token", make + addresses(), std::nullopt, 1, "Sign in before uploading a proof."},
        {"refused token", make + addresses(), QStringLiteral("wrong"), 1,
         "Could not authorize the proof upload. Please sign in again."},
        {"plain http elsewhere",
         make
             + QStringList{QStringLiteral("--site"), QStringLiteral("https://p.example"), QStringLiteral("--api"),
                           QStringLiteral("http://p.example/api/v1"), QStringLiteral("--account"),
                           QStringLiteral("https://p.example/account")},
         service.accountToken, 1, "The API address must use https."},
        {"no addresses", make, service.accountToken, 1, "The site address is not set."},
        {"both modes", make + QStringList{QStringLiteral("--replace"), QStringLiteral("u")} + addresses(), service.accountToken,
         2, "give one of --new and --replace"},
        {"no mode", QStringList{project} + addresses(), service.accountToken, 2, "give one of --new NAME and --replace UUID"},
        {"missing file",
         QStringList{path(QStringLiteral("none.album")), QStringLiteral("--new"), QStringLiteral("X")} + addresses(),
         service.accountToken, 1, "Invalid project file"},
    };
    // The checks in the loop are not fatal, so one wrong case does not hide the ones after it.
    for (const Case& c : cases) {
        const CliRun result = run(c.args, c.token);
        EXPECT_EQ(result.exitCode, c.status) << c.what;
        EXPECT_TRUE(result.err.contains(c.message)) << c.what << ": " << result.err.toStdString();
        // A script reading standard output must get nothing at all on failure, not half a summary.
        EXPECT_TRUE(result.out.isEmpty()) << c.what;
    }

    // A failing commit deletes the revision before the tool gives up.
    service.failAt(ProofServiceDouble::Step::Commit);
    // Runs after the table because the double is now set to fail at the commit, a step reached
    // only when all spreads are uploaded.
    const CliRun failed = run(make + addresses(), service.accountToken);
    EXPECT_EQ(failed.exitCode, 1);
    // Progress lines come earlier on the same stream, so the message is looked for at the end.
    EXPECT_TRUE(failed.err.trimmed().endsWith("Service unavailable")) << failed.err.toStdString();
    // The last request of the run is the clean-up: without it a half-made revision would remain on
    // the service.
    EXPECT_EQ(service.requests().back().method, "DELETE");
    EXPECT_TRUE(failed.out.isEmpty());
}

} // namespace
