// The proof client against the local stand-in service: the whole upload of an album as one
// new revision (request order, JSON fields and their order, the pictures stored and their
// headers), cancelling mid-upload, failing steps, the album listing and its selection, and
// the public link's rules.
#include "bus/BusFixture.h"
#include "output/ExportRun.h"
#include "output/OutputFixtures.h"
#include "output/ProofCancel.h"
#include "output/ProofClient.h"
#include "output/ProofError.h"
#include "output/ProofExport.h"
#include "output/ProofHttp.h"
#include "output/ProofImages.h"
#include "output/SpreadPlacements.h"
#include "session/PhotoPipelineFixture.h"
#include "support/ProofServiceDouble.h"

#include <QImageReader>

using namespace quillory;
using namespace quillory::testing;

namespace {

using Step = ProofServiceDouble::Step;

// Spreads drawn as plain canvases of given sizes, counting the draws.
class PlainCanvases : public SpreadCanvases {
public:
    // The optional hook gets the index of the spread about to be drawn, which lets a test act at a
    // known point of the upload, such as cancelling it.
    explicit PlainCanvases(std::vector<QSize> sizes, std::function<void(int)> onDraw = {})
        : sizes_(std::move(sizes))
        , onDraw_(std::move(onDraw))
    {
    }
    int count() const override { return int(sizes_.size()); }
    QImage draw(int i) override
    {
        // Counted before the hook runs, so a draw during which the hook cancels is still included.
        ++draws;
        // Calling an empty std::function would throw, and most tests pass no hook.
        if (onDraw_)
            onDraw_(i);
        QImage canvas(sizes_[std::size_t(i)], QImage::Format_RGB32);
        // Gives neighbouring spreads different colours. The red channel is 90, 130, 170 for the
        // first three and stays within 255 up to index 4.
        canvas.fill(QColor(90 + 40 * i, 120, 160));
        return canvas;
    }
    int draws = 0;

private:
    std::vector<QSize> sizes_;
    std::function<void(int)> onDraw_;
};

// Asks the reader for the size it finds in the encoded bytes, with the format recognised from the
// content, so JPEG pages and WebP previews both work. The data is set before opening because
// QBuffer ignores setData() while open.
QSize decodedSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The request lines with each spread's three parallel uploads in a fixed order.
QStringList normalised(QStringList lines)
{
    // Sorts each run of consecutive PUT lines on its own. The sign and register lines between two
    // spreads end a run, so uploads of different spreads don't mix.
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype end = i;
        while (end < lines.size() && lines[end].startsWith(QLatin1String("PUT ")))
            ++end;
        std::sort(lines.begin() + i, lines.begin() + end);
        // With no PUT at i the run is empty and the loop moves on by one line; otherwise it jumps
        // past the sorted run. Either way it advances, so it ends.
        i = end == i ? i + 1 : end;
    }
    return lines;
}

// Tests build a request with newAlbumRequest(), send it through upload(), then compare the outcome
// with what the service double recorded.
class ProofUploadTest : public BusFixture {
protected:
    // GoogleTest builds a new fixture for each test, so the recorded requests and the ordinals
    // used to place failures start afresh.
    ProofServiceDouble service;

    // Address and token are taken from the fixture's own service. A test that talks to another
    // double must replace both.
    ProofRequest newAlbumRequest(const QString& name = QStringLiteral("Trip")) const
    {
        ProofRequest request;
        request.service = service.settings();
        request.apiToken = service.apiToken;
        request.choice.mode = QStringLiteral("new");
        request.choice.name = name;
        request.albumName = QStringLiteral("Trip");
        return request;
    }

    // Progress is appended to the fixture's list and not cleared between calls, so a test that
    // uploads twice has to clear it before comparing.
    ExportOutcome upload(const ProofRequest& request, SpreadCanvases& spreads, std::shared_ptr<ProofCancel> cancel = {})
    {
        return uploadProofOutcome(
            request, spreads, [this](const ExportProgress& p) { progress << p; }, cancel);
    }

    // The revision deletes the service saw.
    int deletes() const
    {
        int n = 0;
        for (const auto& request : service.requests())
            n += request.method == "DELETE";
        return n;
    }

    QList<ExportProgress> progress;
};

// Goes through runExport() with real canvases: the "proof" destination hands them to the
// uploadProof hook, which runs the client. The remaining upload tests call the client directly,
// with plain canvases.
TEST_F(ProofUploadTest, AnAlbumWithACoverIsPublishedAsOneNewRevision)
{
    Album album;
    album.settings = squareAlbum("Trip");
    const PhotoRef red = picturedPhoto("red", solidPicture(60, 40, QColor(220, 30, 30)));
    album.photos = PhotoList(std::vector<PhotoRef>{red});
    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    // The cover counts as a spread like the others, so three are uploaded: the cover at index 0,
    // then "a" and "b".
    album.spreads = SpreadList(std::vector<SpreadRef>{cover, spread({frameAt("l-1", 0, 0, 100, 100, red)}, {}, "a"),
                                                      spread({}, {frameAt("r-1", 0, 0, 100, 100, red)}, "b")});
    ExportOptions options;
    options.destination = QStringLiteral("proof");
    options.dpi = 100;
    ExportHooks hooks;
    hooks.uploadProof = [&](SpreadCanvases& spreads) { return upload(newAlbumRequest(), spreads); };
    const ExportOutcome outcome = runExport(bus, ExportRequest{album, 0, options, 2}, hooks);

    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
    EXPECT_EQ(outcome.notice, QStringLiteral("Proof uploaded and link created"));
    EXPECT_EQ(outcome.title, QStringLiteral("Trip"));
    EXPECT_EQ(outcome.link, service.root() + QStringLiteral("/albums/trip"));

    // Album made, revision started, then per spread sign, three uploads, register; commit;
    // the link's domain lookup last.
    const QString albumPath = QStringLiteral("/api/v1/admin/albums/album-1");
    QStringList expected{QStringLiteral("POST /api/v1/admin/albums"), QStringLiteral("GET ") + albumPath,
                         QStringLiteral("POST ") + albumPath + QStringLiteral("/revisions/start")};
    // Five requests per spread. The three uploads run in parallel and may arrive in any order, so
    // they are expected as a bare "PUT" with no path.
    for (int i = 0; i < 3; ++i)
        expected << QStringLiteral("POST ") + albumPath + QStringLiteral("/spreads/sign") << QStringLiteral("PUT")
                 << QStringLiteral("PUT") << QStringLiteral("PUT")
                 << QStringLiteral("POST ") + albumPath + QStringLiteral("/spreads/register");
    expected << QStringLiteral("POST ") + albumPath + QStringLiteral("/revisions/commit")
             << QStringLiteral("GET /api/v1/admin/settings");
    // Storage paths are cut down to "PUT" to match. In total that makes 3 opening requests, 3 * 5
    // for the spreads and 2 at the end, 20 lines.
    QStringList seen = service.lines();
    for (QString& line : seen)
        if (line.startsWith(QLatin1String("PUT /storage/")))
            line = QStringLiteral("PUT");
    EXPECT_EQ(seen, expected);
    // Each spread's three uploads go to the addresses its sign answer gave.
    const QStringList lines = normalised(service.lines());
    // The loop walks the register requests, whose spread_uuid names the spread. Its uploads must
    // have gone to that id followed by the side.
    for (const auto& sign : service.requestsTo(QStringLiteral("/spreads/register"))) {
        const QString spreadUuid = QString::fromStdString(sign.json().value("spread_uuid", ""));
        for (const char* side : {"left", "right", "thumb"})
            EXPECT_TRUE(lines.contains(QStringLiteral("PUT /storage/") + spreadUuid + QLatin1Char('-') + QLatin1String(side)));
    }

    // Every album API request carries the API token; JSON bodies say so; the start has none.
    for (const auto& request : service.requests()) {
        // Storage uploads are left out here, as they follow the opposite rule on tokens, checked
        // further down.
        if (!request.path.startsWith(QLatin1String("/api/v1/")))
            continue;
        EXPECT_EQ(request.header("Authorization"), "Bearer " + service.apiToken.toUtf8()) << request.line().toStdString();
        if (request.method == "POST" && !request.path.endsWith(QLatin1String("/revisions/start"))) {
            EXPECT_EQ(request.header("Content-Type"), "application/json") << request.line().toStdString();
        }
    }
    const auto start = service.requestsTo(QStringLiteral("/revisions/start"));
    // Exactly one start is required before its body is read by index.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0].body.isEmpty());
    EXPECT_EQ(service.requestsTo(QStringLiteral("/admin/albums"))[0].json(),
              Json::parse(R"({"title":"Trip","client_name":"Trip","status":"active"})"));

    // Sign: file names and sort orders from 0, the cover first.
    const auto signs = service.requestsTo(QStringLiteral("/spreads/sign"));
    const auto registers = service.requestsTo(QStringLiteral("/spreads/register"));
    ASSERT_EQ(registers.size(), 3u);
    // The expected sizes are worked out from the album at the same 100 dpi as the export, so a
    // changed dpi has to change in both places.
    const QSize coverSize = canvasPixelSize(*album.spreads[0], album.settings, 100);
    const QSize spreadSize = canvasPixelSize(*album.spreads[1], album.settings, 100);
    for (int i = 0; i < 3; ++i) {
        const Json sign = signs[std::size_t(i)].json();
        // Comparing the dumped text makes the order of the fields count. For the first spread the
        // placeholders give spread_1.jpg with sort order 0: names count from 1, orders from 0.
        EXPECT_EQ(sign.dump(),
                  Json::parse(QStringLiteral(R"({"file_name":"spread_%1.jpg","revision_uuid":"rev-2","sort_order":%2})")
                                  .arg(i + 1)
                                  .arg(i)
                                  .toStdString())
                      .dump());
        // Register: the fields in their order, the sizes of the drawn spread and its pictures.
        const Json fields = registers[std::size_t(i)].json();
        // Reads the keys in the order they were sent, which works because Json keeps insertion
        // order instead of sorting by name.
        std::vector<std::string> keys;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"revision_uuid", "spread_uuid", "left_key", "right_key", "thumb_key",
                                                  "upload_grant", "spread_width", "spread_height", "file_size"}));
        const std::string spreadUuid = fields.value("spread_uuid", "");
        // The grant from the sign answer must come back unchanged for the same spread.
        EXPECT_EQ(fields.value("upload_grant", ""), "grant-" + spreadUuid);
        const auto& objects = service.objects();
        // Stored pictures are found under the spread's id, a dash and the side, the same form as
        // the upload path.
        const auto object = [&](const char* side) {
            return objects.at(QString::fromStdString(spreadUuid) + QLatin1Char('-') + QLatin1String(side));
        };
        const QSize drawn = i == 0 ? coverSize : spreadSize;
        EXPECT_EQ(fields.value("spread_width", 0), drawn.width());
        EXPECT_EQ(fields.value("spread_height", 0), drawn.height());
        // The left page takes half the width rounded down and the right page the rest, so the two
        // add up to the drawn width even when it is odd.
        EXPECT_EQ(decodedSize(object("left").bytes), QSize(drawn.width() / 2, drawn.height()));
        EXPECT_EQ(decodedSize(object("right").bytes), QSize(drawn.width() - drawn.width() / 2, drawn.height()));
        EXPECT_EQ(decodedSize(object("thumb").bytes), proofPreviewSize(drawn));
        EXPECT_EQ(object("left").contentType, "image/jpeg");
        EXPECT_EQ(object("thumb").contentType, "image/webp");
        // The reported size is the sum of the three encoded files as stored. The qint64 default
        // also sets the type that value() returns.
        EXPECT_EQ(fields.value("file_size", qint64(0)),
                  object("left").bytes.size() + object("right").bytes.size() + object("thumb").bytes.size());
    }
    // If cover and spread had the same size, the checks above could not tell whether the cover's
    // own size was sent.
    EXPECT_NE(coverSize, spreadSize);

    // Storage uploads: the media type and the cache header, never a bearer token.
    int puts = 0;
    // The API token must stay with the album API, so a storage upload carrying an Authorization
    // header fails the test.
    for (const auto& request : service.requests()) {
        if (request.method != "PUT")
            continue;
        ++puts;
        EXPECT_FALSE(request.hasHeader("Authorization"));
        EXPECT_EQ(request.header("Cache-Control"), "public, max-age=31536000, immutable");
        EXPECT_TRUE(request.header("Content-Type") == "image/jpeg" || request.header("Content-Type") == "image/webp");
    }
    // Three spreads with left, right and thumb each; the count also proves that the loop above had
    // something to check.
    EXPECT_EQ(puts, 9);
    const auto commit = service.requestsTo(QStringLiteral("/revisions/commit"));
    ASSERT_EQ(commit.size(), 1u);
    // The expected count includes the cover, and the exact text pins the field order too.
    EXPECT_EQ(commit[0].json().dump(), R"({"revision_uuid":"rev-2","expected_count":3})");
    // A published revision must not be cleaned up; deletion belongs to cancelled and failed
    // uploads.
    EXPECT_EQ(deletes(), 0);
}

TEST_F(ProofUploadTest, PageAndPreviewSizes)
{
    struct Case {
        QSize spread;
        int left, right;
        QSize preview;
    };
    // Previews are limited to 1200 wide and not enlarged: 900 stays 900 and 1200 is kept as it is.
    // For 2001 × 1000 the height is 1000 * 1200 / 2001 = 599.7, so 600. For 6000 × 2 it would be
    // 0.4, which rounds to nothing and is raised to 1.
    for (const Case& c : {Case{{2001, 1000}, 1000, 1001, {1200, 600}},                                     // 599.7 rounds up
                          Case{{900, 300}, 450, 450, {900, 300}},                                          // narrow: kept
                          Case{{1200, 7}, 600, 600, {1200, 7}}, Case{{6000, 2}, 3000, 3000, {1200, 1}}}) { // never below 1 row
        QImage canvas(c.spread, QImage::Format_RGB32);
        canvas.fill(Qt::gray);
        const ProofImages images = makeProofImages(canvas);
        EXPECT_EQ(images.left.size, QSize(c.left, c.spread.height())) << c.spread.width();
        EXPECT_EQ(images.right.size, QSize(c.right, c.spread.height())) << c.spread.width();
        // The size recorded beside each page must agree with the encoded bytes, because the size
        // and the picture are separate values.
        EXPECT_EQ(decodedSize(images.left.bytes), images.left.size);
        EXPECT_EQ(decodedSize(images.right.bytes), images.right.size);
        EXPECT_EQ(decodedSize(images.preview.bytes), c.preview) << c.spread.width();
        // A WebP file is a RIFF container, so its first four bytes are these letters.
        EXPECT_TRUE(images.preview.bytes.startsWith("RIFF")) << "a WebP preview";
    }
}

TEST_F(ProofUploadTest, CancellingDuringTheSecondSpreadDeletesTheRevision)
{
    // Shared between the service's callback and the running upload. The first spread uses uploads
    // 1 to 3, so holding from the fourth stops the second spread after its sign and before its
    // register.
    auto cancel = std::make_shared<ProofCancel>();
    // The second spread's uploads hang until the cancel aborts them.
    service.holdUploadsFrom(4, [cancel] { cancel->cancel(); });
    PlainCanvases spreads({{800, 400}, {800, 400}, {800, 400}});
    const ExportOutcome outcome = upload(newAlbumRequest(), spreads, cancel);

    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Cancelled);
    EXPECT_EQ(outcome.notice, QStringLiteral("Proof upload cancelled"));
    // Two draws but one register show that the second spread was cut off midway and the third was
    // not begun.
    EXPECT_EQ(spreads.draws, 2);
    EXPECT_EQ(service.requestsTo(QStringLiteral("/spreads/register")).size(), 1u);
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/revisions/commit")).empty());
    ASSERT_FALSE(service.requests().empty());
    // Deleting the started revision is the last request, so it still goes out, with its token,
    // after the cancel has aborted the uploads.
    EXPECT_EQ(service.requests().back().line(), QStringLiteral("DELETE /api/v1/admin/albums/album-1/revisions/rev-2"));
    EXPECT_EQ(service.requests().back().header("Authorization"), "Bearer " + service.apiToken.toUtf8());

    // A cancel before a spread is drawn stops before drawing it.
    ProofServiceDouble fresh;
    auto early = std::make_shared<ProofCancel>();
    // The cancel arrives while spread 0 is being drawn. That draw finishes, but it is noticed
    // before signing: one draw, no sign request, and a DELETE because the revision had already
    // been started.
    PlainCanvases more({{800, 400}, {800, 400}}, [early](int i) {
        if (i == 0)
            early->cancel();
    });
    ProofRequest request = newAlbumRequest();
    // newAlbumRequest() points at the fixture's service, so address and token are both switched to
    // the fresh one.
    request.service = fresh.settings();
    request.apiToken = fresh.apiToken;
    EXPECT_EQ(upload(request, more, early).kind, ExportOutcome::Kind::Cancelled);
    EXPECT_EQ(more.draws, 1);
    EXPECT_TRUE(fresh.requestsTo(QStringLiteral("/spreads/sign")).empty());
    EXPECT_EQ(fresh.requests().back().method, "DELETE");
}

TEST_F(ProofUploadTest, AFailingStepEndsTheUploadWithItsMessageAndDeletesAStartedRevision)
{
    // The deleted flag says whether a revision existed when the step failed: not for create and
    // start, but for every later step.
    struct Case {
        const char* what;
        std::function<void(ProofServiceDouble&)> arrange;
        QString message;
        bool deleted;
    };
    // The number given to a failure is the ordinal of that kind of request, so Put 5 falls in the
    // second spread. The notice is the answer's "message" or "error" text when there is one; an
    // HTML or empty body leaves a text with the status code. A token echoed in the answer is
    // replaced by an ellipsis.
    const std::vector<Case> cases{
        {"create", [](ProofServiceDouble& s) { s.failAt(Step::Create); }, QStringLiteral("Service unavailable"), false},
        {"start", [](ProofServiceDouble& s) { s.failAt(Step::Start, 1, "{\"message\":\"Quota reached\"}"); },
         QStringLiteral("Quota reached"), false},
        {"sign without grant", [](ProofServiceDouble& s) { s.dropGrantAt(2); },
         QStringLiteral("Proof upload authorization is missing. Please try again."), true},
        {"sign", [](ProofServiceDouble& s) { s.failAt(Step::Sign, 1, "<html>oops</html>"); },
         QStringLiteral("Request failed (500)"), true},
        {"storage", [](ProofServiceDouble& s) { s.failAt(Step::Put, 5, ""); }, QStringLiteral("Storage upload failed (500)"),
         true},
        {"register", [](ProofServiceDouble& s) { s.failAt(Step::Register, 2); }, QStringLiteral("Service unavailable"), true},
        {"commit", [](ProofServiceDouble& s) { s.failAt(Step::Commit); }, QStringLiteral("Service unavailable"), true},
        {"an answer echoing the token",
         [](ProofServiceDouble& s) { s.failAt(Step::Register, 1, "{\"error\":\"Bad token api-93c2-secret\"}"); },
         QStringLiteral("Bad token \u2026"), true},
    };
    for (const Case& c : cases) {
        // A new service for each case, so request counts and arranged failures don't carry over.
        ProofServiceDouble failing;
        c.arrange(failing);
        ProofRequest request = newAlbumRequest();
        request.service = failing.settings();
        request.apiToken = failing.apiToken;
        PlainCanvases spreads({{600, 300}, {600, 300}});
        const ExportOutcome outcome = upload(request, spreads);
        EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Failed) << c.what;
        EXPECT_EQ(outcome.notice, c.message) << c.what;
        // The emptiness check guards back(), which must not be called on an empty list.
        const bool deleted = !failing.requests().empty() && failing.requests().back().method == "DELETE";
        EXPECT_EQ(deleted, c.deleted) << c.what;
        // A failed commit must not be sent a second time.
        EXPECT_TRUE(failing.requestsTo(QStringLiteral("/revisions/commit")).size() <= 1u) << c.what;
        EXPECT_FALSE(outcome.notice.contains(failing.apiToken)) << c.what;
    }
}

TEST_F(ProofUploadTest, ReplacingAnExistingAlbumNeedsOneFromTheListing)
{
    service.addAlbum(QStringLiteral("u-1"), QStringLiteral("Smith Wedding"), QStringLiteral("smith wedding"), 12);
    ProofRequest request = newAlbumRequest();
    request.choice.mode = QStringLiteral("existing");
    // The listing travels inside the request, and the chosen id is looked up there, not on the
    // service.
    request.albums = {{QStringLiteral("u-1"), QStringLiteral("Smith Wedding"), QStringLiteral("smith wedding"), 12}};
    PlainCanvases spreads({{600, 300}});

    request.choice.selectedUuid = QStringLiteral("u-gone");
    ExportOutcome outcome = upload(request, spreads);
    EXPECT_EQ(outcome.notice, QStringLiteral("Choose an online album."));
    // An id missing from the listing is refused before any request is sent.
    EXPECT_TRUE(service.requests().empty());

    request.choice.selectedUuid = QStringLiteral("u-1");
    progress.clear();
    outcome = upload(request, spreads);
    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
    // For an existing album the upload goes straight to starting a revision, with neither the POST
    // that creates an album nor the GET that follows it.
    EXPECT_EQ(service.lines().first(), QStringLiteral("POST /api/v1/admin/albums/u-1/revisions/start"));
    // The title is the listed album's, although the request still carries "Trip" as its new name
    // and album name.
    EXPECT_EQ(outcome.title, QStringLiteral("Smith Wedding"));
    // The first number counts finished spreads: it is 0 while the only spread is rendered and
    // uploaded, and 1 once it is registered and while the revision is published.
    const QList<ExportProgress> steps{{0, 1, QStringLiteral("Rendering spread 1 of 1"), true},
                                      {0, 1, QStringLiteral("Uploading spread 1 of 1"), true},
                                      {1, 1, QStringLiteral("Uploaded spread 1 of 1"), true},
                                      {1, 1, QStringLiteral("Publishing the new album revision"), true}};
    EXPECT_EQ(progress, steps);
    // The slug is encoded into the link's path.
    EXPECT_EQ(outcome.link, service.root() + QStringLiteral("/albums/smith%20wedding"));
}

TEST_F(ProofUploadTest, TheAccountTokenIsExchangedAndTheAlbumsListed)
{
    service.addAlbum(QStringLiteral("u-1"), QStringLiteral("Smith Wedding"), QStringLiteral("smith"), 12);
    service.addAlbum(QStringLiteral("u-2"), QStringLiteral("Jones"), QStringLiteral("jones"), 3);
    ProofHttp http;
    ProofClient client(service.settings(), http);

    // One call makes two requests in order: the account token is exchanged for the API token,
    // which then fetches the listing.
    const OnlineAlbums found = client.loadOnlineAlbums(service.accountToken);
    EXPECT_EQ(found.apiToken, service.apiToken);
    ASSERT_EQ(found.albums.size(), 2u);
    EXPECT_EQ(found.albums[0].label(), QStringLiteral("Smith Wedding \u00b7 12 spreads"));
    EXPECT_EQ(found.albums[1].uuid, QStringLiteral("u-2"));
    ASSERT_EQ(service.requests().size(), 2u);
    const auto& exchange = service.requests()[0];
    EXPECT_EQ(exchange.line(), QStringLiteral("POST /account/app-api-token.php"));
    EXPECT_EQ(exchange.header("Content-Type"), "application/json");
    EXPECT_EQ(exchange.header("Authorization"), "Bearer " + service.accountToken.toUtf8());
    // The exchange carries the account token twice, in the Authorization header and in the JSON
    // body.
    EXPECT_EQ(exchange.json().value("token", ""), service.accountToken.toStdString());
    EXPECT_EQ(service.requests()[1].line(), QStringLiteral("GET /api/v1/admin/albums"));

    // No token, a refused token, and an exchange that fails all read the same to the user.
    const auto failure = [&](const std::optional<QString>& token) {
        try {
            client.loadOnlineAlbums(token);
        } catch (const ProofError& error) {
            return error.message();
        }
        // Reached when nothing was thrown. The empty string matches none of the expected messages,
        // so a missing error fails the check.
        return QString();
    };
    EXPECT_EQ(failure(std::nullopt), QStringLiteral("Sign in before uploading a proof."));
    EXPECT_EQ(failure(QStringLiteral("wrong")), QStringLiteral("Could not authorize the proof upload. Please sign in again."));
    // The third exchange is this one: the successful load and the refused token made the first
    // two, and the call without a token sent none.
    service.failAt(Step::TokenExchange, 3);
    EXPECT_EQ(failure(service.accountToken), QStringLiteral("Could not authorize the proof upload. Please sign in again."));
    // Second listing, since neither the refused token nor the failed exchange got that far. Unlike
    // a failed exchange, a listing's error reaches the user in the service's own words.
    service.failAt(Step::Listing, 2);
    EXPECT_EQ(failure(service.accountToken), QStringLiteral("Service unavailable"));
}

TEST_F(ProofUploadTest, TokensGoOnlyOverHttpsOrToThisMachine)
{
    struct Case {
        const char* address;
        bool allowed;
    };
    // Plain HTTP is accepted for loopback hosts alone, with or without a port. A host name that
    // merely begins with 127 is not loopback, and a scheme other than HTTP or HTTPS is refused.
    for (const Case& c : {Case{"https://proofs.example.com/api/v1", true}, Case{"http://127.0.0.1:8080/api/v1", true},
                          Case{"http://localhost/api/v1", true}, Case{"http://[::1]:99/api", true},
                          Case{"http://proofs.example.com/api/v1", false}, Case{"http://127.example.com/api", false},
                          Case{"ftp://proofs.example.com", false}})
        EXPECT_EQ(mayCarryToken(QUrl(QString::fromLatin1(c.address))), c.allowed) << c.address;

    // A plain-HTTP address elsewhere is refused before anything is sent.
    ProofHttp http;
    // The site uses https while the API and account addresses don't, so each call below meets a
    // refused address: the first through the token exchange, the second directly.
    ProofClient client({QStringLiteral("https://proofs.example.com"), QStringLiteral("http://proofs.example.com/api/v1"),
                        QStringLiteral("http://proofs.example.com/account")},
                       http);
    EXPECT_THROW(client.loadOnlineAlbums(QStringLiteral("secret")), ProofError);
    EXPECT_THROW(client.apiRequest(QStringLiteral("/admin/albums"), QStringLiteral("secret")), ProofError);

    // A copy is changed, so the fixture's settings stay usable. They pass as they are, plain HTTP
    // included, because the double runs on this machine.
    ProofServiceSettings settings = service.settings();
    EXPECT_TRUE(settings.problem().isEmpty());
    settings.api = QStringLiteral("http://proofs.example.com/api/v1");
    EXPECT_EQ(settings.problem(), QStringLiteral("The API address must use https."));
    // An unset address gets its own message and isn't reported as lacking https.
    settings.api = QString();
    EXPECT_EQ(settings.problem(), QStringLiteral("The API address is not set."));
}

TEST_F(ProofUploadTest, TheLinkPrefersAVerifiedCustomDomainThenTheSubdomainThenTheSite)
{
    struct Case {
        const char* settings; // the answer of /admin/settings
        QString link;
    };
    const QString site = service.root();
    for (
        const Case& c : {
            // The domain wins when verified is the JSON value true, and spaces around it are
            // trimmed. The string "true" in the next case doesn't count, so the subdomain is used,
            // joined to main_host, or to the site's own host when main_host is absent. With
            // neither, the site itself is the base.
            Case{
                R"({"custom_domain":"  proofs.smith.photo ","domain_verified":true,"subdomain":"smith","main_host":"albums.example"})",
                QStringLiteral("https://proofs.smith.photo/albums/ann-tom")},
            Case{
                R"({"custom_domain":"proofs.smith.photo","domain_verified":"true","subdomain":" smith ","main_host":"albums.example"})",
                QStringLiteral("https://smith.albums.example/albums/ann-tom")},
            Case{R"({"custom_domain":"proofs.smith.photo","domain_verified":false,"subdomain":"smith"})",
                 QStringLiteral("https://smith.127.0.0.1/albums/ann-tom")},
            Case{R"({"custom_domain":"proofs.smith.photo"})", site + QStringLiteral("/albums/ann-tom")},
            Case{R"({})", site + QStringLiteral("/albums/ann-tom")},
        }) {
        // Set before the client asks, as proofLink() looks the settings up on each call.
        service.settingsAnswer = Json::parse(c.settings);
        ProofHttp http;
        EXPECT_EQ(ProofClient(service.settings(), http).proofLink(service.apiToken, QStringLiteral("ann-tom")), c.link)
            << c.settings;
    }

    // A failed lookup keeps the site and says why in the log.
    LogCapture log;
    // The five cases above made one lookup each, so the sixth is the one below.
    service.failAt(Step::Settings, 6);
    ProofHttp http;
    // A failed lookup doesn't fail the link. The slash in the slug is encoded, which keeps the
    // slug a single path segment.
    EXPECT_EQ(ProofClient(service.settings(), http).proofLink(service.apiToken, QStringLiteral("a/b")),
              site + QStringLiteral("/albums/a%2Fb"));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not load public domain for proof link: Service unavailable")));
}

TEST_F(ProofUploadTest, TheSelectionIsKeptWhenStillListedElseTheFirstAlbum)
{
    const std::vector<OnlineAlbum> albums{{QStringLiteral("u-1"), QStringLiteral("A"), QStringLiteral("a"), 1},
                                          {QStringLiteral("u-2"), QStringLiteral("B"), QStringLiteral("b"), 2}};
    // An id still in the listing is kept. One that has gone, or an empty one, falls back to the
    // first album, and an empty listing leaves nothing selected.
    EXPECT_EQ(keptSelection(albums, QStringLiteral("u-2")), QStringLiteral("u-2"));
    EXPECT_EQ(keptSelection(albums, QStringLiteral("u-9")), QStringLiteral("u-1"));
    EXPECT_EQ(keptSelection(albums, QString()), QStringLiteral("u-1"));
    EXPECT_EQ(keptSelection({}, QStringLiteral("u-1")), QString());

    // The typed name is trimmed first, so one made of spaces counts as empty and the album's own
    // name takes over. The fixed name is the last resort when both are empty.
    EXPECT_EQ(onlineAlbumName(QStringLiteral("  Smiths  "), QStringLiteral("Trip")), QStringLiteral("Smiths"));
    EXPECT_EQ(onlineAlbumName(QStringLiteral("   "), QStringLiteral("Trip")), QStringLiteral("Trip"));
    EXPECT_EQ(onlineAlbumName(QString(), QString()), QStringLiteral("Album Proof"));
}

} // namespace
