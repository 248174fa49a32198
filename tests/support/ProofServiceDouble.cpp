/*
 * Answers HTTP requests on a loopback port from albums, revisions and objects held in memory.
 * handleRequest logs a request, may park a storage PUT without a reply, and otherwise passes it to
 * answer(), which serves tokens and storage itself and hands admin paths to api(). A revision must
 * be started before spreads can register with it, and a commit succeeds when its expected count
 * equals the registrations. failing() counts the requests of each step and picks the one that gets
 * the prepared 500.
 */
#include "support/ProofServiceDouble.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrl>

namespace quillory::testing {

namespace {

QByteArray dumped(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

QByteArray errorBody(const QString& text)
{
    Json body = Json::object();
    body["error"] = text.toStdString();
    return dumped(body);
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

} // namespace

QByteArray ProofServiceDouble::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

// Tells an absent header from one sent with an empty value, which header() reports alike.
bool ProofServiceDouble::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ProofServiceDouble::ProofServiceDouble()
{
    // Port 0 lets the system pick a free port; listen() returns the one chosen, and root() builds
    // its URLs from it.
    port_ = listen(QHostAddress::LocalHost, 0);
}

QString ProofServiceDouble::root() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

ProofServiceSettings ProofServiceDouble::settings() const
{
    return {root(), root() + QStringLiteral("/api/v1"), root() + QStringLiteral("/account")};
}

void ProofServiceDouble::addAlbum(const QString& uuid, const QString& title, const QString& slug, int spreadCount)
{
    albums_.push_back({uuid, title, slug, spreadCount});
}

// Revisions started for the album stay in revisions_, but later requests naming its uuid get 404
// before they are looked up.
void ProofServiceDouble::removeAlbum(const QString& uuid)
{
    std::erase_if(albums_, [&](const Album& album) { return album.uuid == uuid; });
}

void ProofServiceDouble::failAt(Step step, int occurrence, QByteArray body)
{
    // One failure is kept per step, so a second call replaces the first. The counter is not reset:
    // after two PUTs, occurrence 3 means the next one.
    failures_[step] = {occurrence, std::move(body)};
}

QStringList ProofServiceDouble::lines() const
{
    QStringList out;
    for (const Request& request : requests_)
        out << request.line();
    return out;
}

std::vector<ProofServiceDouble::Request> ProofServiceDouble::requestsTo(const QString& pathSuffix) const
{
    std::vector<Request> found;
    for (const Request& request : requests_)
        if (request.path.endsWith(pathSuffix))
            found.push_back(request);
    return found;
}

bool ProofServiceDouble::failing(Step step)
{
    // Counts on every call, even with no failure set, so a request must ask once per step.
    // Equality makes a single request fail: with occurrence 2, the first and third go through.
    const int count = ++counts_[step];
    const auto failure = failures_.find(step);
    return failure != failures_.end() && failure->second.first == count;
}

Json ProofServiceDouble::albumJson(const Album& album) const
{
    Json record = Json::object();
    record["uuid"] = album.uuid.toStdString();
    record["title"] = album.title.toStdString();
    record["slug"] = album.slug.toStdString();
    record["spread_count"] = album.spreadCount;
    record["status"] = "active";
    return record;
}

// The pointer refers into albums_, so it is valid until an album is added or removed. With
// duplicate uuids the first match wins.
ProofServiceDouble::Album* ProofServiceDouble::findAlbum(const QString& uuid)
{
    for (Album& album : albums_)
        if (album.uuid == uuid)
            return &album;
    return nullptr;
}

bool ProofServiceDouble::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Request recorded{methodName(request.method()), request.url().path(), request.headers(), request.body()};
    // Logged before any decision, so held, rejected and failed requests show up in requests() too.
    requests_.push_back(recorded);
    if (recorded.method == "PUT" && recorded.path.startsWith(QLatin1String("/storage/"))) {
        ++puts_;
        // With holdFrom_ at 3, uploads 1 and 2 are answered and 3 onwards are parked. A parked
        // upload returns before answer(), so it stores nothing and does not advance the Step::Put
        // count. Zero turns holding off.
        if (holdFrom_ > 0 && puts_ >= holdFrom_) {
            // Never answered: the client gives up or aborts.
            held_.emplace_back(socket);
            // Runs after the socket is added, so heldUploads() already includes this upload inside
            // the callback.
            if (onHeld_)
                onHeld_();
            return true;
        }
    }
    const auto [status, body] = answer(recorded);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(body, QByteArrayLiteral("application/json"), QHttpServerResponder::StatusCode(status));
    return true;
}

void ProofServiceDouble::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

std::pair<int, QByteArray> ProofServiceDouble::answer(const Request& request)
{
    const QByteArray bearer = request.header("Authorization");
    if (request.path == QLatin1String("/account/app-api-token.php") && request.method == "POST") {
        // Asked before the token check, so an exchange with a wrong token also counts as an
        // occurrence.
        if (failing(Step::TokenExchange))
            return {500, failures_[Step::TokenExchange].second};
        const Json body = request.json();
        // is_object() comes before value(): json() parses without exceptions, and malformed text
        // gives a discarded value on which value() would throw.
        if (bearer != "Bearer " + accountToken.toUtf8() || !body.is_object()
            || body.value("token", "") != accountToken.toStdString())
            return {401, errorBody(QStringLiteral("Invalid token"))};
        Json answer = Json::object();
        answer["api_token"] = apiToken.toStdString();
        return {200, dumped(answer)};
    }
    if (request.path.startsWith(QLatin1String("/storage/")) && request.method == "PUT") {
        if (failing(Step::Put))
            return {500, failures_[Step::Put].second};
        // mid(9) drops "/storage/". The path carries no query, so the key is what the sign answer
        // gave, such as "spread-3-left". A second PUT to the same key replaces the object.
        objects_[request.path.mid(9)] = {request.body, request.header("Content-Type")};
        return {200, QByteArray()};
    }
    if (request.path.startsWith(QLatin1String("/api/v1/admin/"))) {
        if (bearer != "Bearer " + apiToken.toUtf8())
            return {401, errorBody(QStringLiteral("Unauthorized"))};
        // mid(14) drops "/api/v1/admin/", so "/api/v1/admin/albums/a1/revisions/start" becomes
        // albums, a1, revisions, start.
        return api(request, request.path.mid(14).split(QLatin1Char('/')));
    }
    return {404, errorBody(QStringLiteral("Not found"))};
}

std::pair<int, QByteArray> ProofServiceDouble::api(const Request& request, const QStringList& parts)
{
    // Call only after failing(step) returned true; the entry then exists and operator[] adds
    // nothing to failures_.
    const auto fail = [&](Step step) { return std::pair<int, QByteArray>{500, failures_[step].second}; };
    const Json body = request.json();
    if (parts == QStringList{QStringLiteral("settings")} && request.method == "GET")
        return failing(Step::Settings) ? fail(Step::Settings) : std::pair{200, dumped(settingsAnswer)};
    if (parts.value(0) != QLatin1String("albums"))
        return {404, errorBody(QStringLiteral("Not found"))};
    if (parts.size() == 1 && request.method == "GET") {
        if (failing(Step::Listing))
            return fail(Step::Listing);
        Json answer = Json::object();
        answer["albums"] = Json::array();
        for (const Album& album : albums_)
            answer["albums"].push_back(albumJson(album));
        return {200, dumped(answer)};
    }
    if (parts.size() == 1 && request.method == "POST") {
        if (failing(Step::Create))
            return fail(Step::Create);
        // Albums, revisions and spreads draw on one counter, so a fresh run may give album-1,
        // rev-2, spread-3. Tests should not expect each kind to start at 1.
        const QString uuid = QStringLiteral("album-%1").arg(nextId_++);
        const QString title = QString::fromStdString(body.value("title", ""));
        // The slug is the lowercased title with spaces as hyphens: "Summer Trip" becomes
        // "summer-trip".
        albums_.push_back({uuid, title, title.toLower().replace(QLatin1Char(' '), QLatin1Char('-')), 0});
        Json answer = Json::object();
        answer["uuid"] = uuid.toStdString();
        return {201, dumped(answer)};
    }
    // value(1) yields an empty string when the path stops at "albums", where indexing would be out
    // of range. Requests for an unknown album end here without counting towards a step.
    Album* album = findAlbum(parts.value(1));
    if (!album)
        return {404, errorBody(QStringLiteral("No such album"))};
    // What follows the uuid, joined again: albums/a1/spreads/sign gives "spreads/sign", and
    // albums/a1 gives an empty tail.
    const QString tail = parts.mid(2).join(QLatin1Char('/'));
    if (tail.isEmpty() && request.method == "GET") {
        if (failing(Step::Fetch))
            return fail(Step::Fetch);
        Json answer = Json::object();
        answer["album"] = albumJson(*album);
        return {200, dumped(answer)};
    }
    if (tail == QLatin1String("revisions/start") && request.method == "POST") {
        if (failing(Step::Start))
            return fail(Step::Start);
        const QString revision = QStringLiteral("rev-%1").arg(nextId_++);
        revisions_[revision] = {album->uuid, 0, false};
        Json answer = Json::object();
        answer["revision_uuid"] = revision.toStdString();
        return {200, dumped(answer)};
    }
    if (tail == QLatin1String("spreads/sign") && request.method == "POST") {
        // Counted before the failure check, so a failed sign uses up a number: if the first fails,
        // dropGrantAt(2) affects the next request.
        ++signs_;
        if (failing(Step::Sign))
            return fail(Step::Sign);
        const QString spread = QStringLiteral("spread-%1").arg(nextId_++);
        Json answer = Json::object();
        answer["spread_uuid"] = spread.toStdString();
        // Each side gets a storage key and a matching upload URL, as left_key and left_put.
        for (const char* side : {"left", "right", "thumb"}) {
            const QString key = spread + QLatin1Char('-') + QLatin1String(side);
            answer[std::string(side) + "_key"] = key.toStdString();
            answer[std::string(side) + "_put"] =
                (root() + QStringLiteral("/storage/") + key + QStringLiteral("?signature=abc")).toStdString();
        }
        // signs_ is at least 1 here, so the default grantDropped_ of 0 matches no request and the
        // grant is included.
        if (signs_ != grantDropped_)
            answer["upload_grant"] = ("grant-" + spread).toStdString();
        return {200, dumped(answer)};
    }
    if (tail == QLatin1String("spreads/register") && request.method == "POST") {
        if (failing(Step::Register))
            return fail(Step::Register);
        const auto revision = revisions_.find(QString::fromStdString(body.value("revision_uuid", "")));
        if (revision == revisions_.end())
            return {400, errorBody(QStringLiteral("Unknown revision"))};
        ++revision->second.registered;
        return {200, QByteArrayLiteral("{\"ok\":true}")};
    }
    if (tail == QLatin1String("revisions/commit") && request.method == "POST") {
        if (failing(Step::Commit))
            return fail(Step::Commit);
        const auto revision = revisions_.find(QString::fromStdString(body.value("revision_uuid", "")));
        // A missing expected_count becomes -1, which no registration count equals, so it gives 409
        // like a wrong count. With two spreads registered, the body must say 2.
        if (revision == revisions_.end() || revision->second.registered != body.value("expected_count", -1))
            return {409, QByteArrayLiteral("{\"message\":\"Revision incomplete\"}")};
        revision->second.committed = true;
        // The album's count changes here and not at registration, so listings show the old number
        // until the commit.
        album->spreadCount = revision->second.registered;
        return {200, QByteArrayLiteral("{\"ok\":true}")};
    }
    if (parts.size() == 4 && parts[2] == QLatin1String("revisions") && request.method == "DELETE") {
        if (failing(Step::Delete))
            return fail(Step::Delete);
        // Erasing an unknown uuid does nothing and still answers 200. Once erased, a revision gets
        // 400 on register and 409 on commit.
        revisions_.erase(parts[3]);
        return {200, QByteArrayLiteral("{\"ok\":true}")};
    }
    return {404, errorBody(QStringLiteral("Not found"))};
}

} // namespace quillory::testing
