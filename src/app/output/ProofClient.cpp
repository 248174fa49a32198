/*
 * Talks to the proof service: trades the account token for an API token, lists and creates online
 * albums, and uploads a proof as a new revision. uploadProof() starts the revision, then signs,
 * stores and registers spread after spread, and commits at the end; an exception on the way
 * deletes the revision. Requests to the API go through requestWith(), which adds the token and
 * turns a failed answer into a ProofError, while the pictures go straight to their storage
 * addresses through http_.
 */
#include "output/ProofClient.h"

#include "output/OutputLog.h"
#include "output/ProofError.h"
#include "output/ProofHttp.h"
#include "output/ProofImages.h"

#include <QUrl>

namespace quillory {

namespace {

const QByteArray kJsonType = QByteArrayLiteral("application/json");
const QByteArray kStorageCache = QByteArrayLiteral("public, max-age=31536000, immutable");

// A missing key, a value of another type and a non-object all give an empty string, so callers
// need just one test.
QString textOf(const Json& object, const char* key)
{
    if (!object.is_object())
        return QString();
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// A key that is present but null counts as absent.
bool has(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && !object.at(key).is_null();
}

// Parsing is told not to throw. Malformed text, or JSON that is no object, becomes an empty
// object, so callers can look up keys without checking first.
Json readAnswer(const QByteArray& body)
{
    Json answer = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

// Fields the record lacks keep their empty or default values; nothing is thrown for them.
OnlineAlbum albumOf(const Json& record)
{
    OnlineAlbum album;
    album.uuid = textOf(record, "uuid");
    album.title = textOf(record, "title");
    album.slug = textOf(record, "slug");
    if (record.is_object()) {
        const auto count = record.find("spread_count");
        if (count != record.end() && count->is_number())
            album.spreadCount = count->get<int>();
    }
    return album;
}

// Slashes and question marks are encoded as well, so an identifier stays a single segment of the
// path.
QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A secure web address of `host`; none when the text names no usable host.
std::optional<QUrl> secureHost(const QString& host)
{
    // In strict mode a text that holds more than a host name, such as a path after it, is refused
    // instead of repaired.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/"));
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

QString OnlineAlbum::label() const
{
    return QStringLiteral("%1 \u00b7 %2 spreads").arg(title).arg(spreadCount);
}

QString signInFirstText()
{
    return QStringLiteral("Sign in before uploading a proof.");
}

QString proofCancelledText()
{
    return QStringLiteral("Proof upload cancelled");
}

// Keeps the selection while its album is still listed, else moves to the first album, or to
// nothing when the list is empty.
QString keptSelection(const std::vector<OnlineAlbum>& albums, const QString& selected)
{
    for (const OnlineAlbum& album : albums)
        if (album.uuid == selected)
            return selected;
    return albums.empty() ? QString() : albums.front().uuid;
}

// A proof name of spaces only counts as none, and then the album's name is used as it is.
QString onlineAlbumName(const QString& proofName, const QString& albumName)
{
    if (QString trimmed = proofName.trimmed(); !trimmed.isEmpty())
        return trimmed;
    return albumName.isEmpty() ? QStringLiteral("Album Proof") : albumName;
}

// `http` is kept by reference and must outlive the client.
ProofClient::ProofClient(ProofServiceSettings settings, ProofHttp& http)
    : settings_(std::move(settings))
    , http_(http)
{
}

// A request that must go through even after a cancel gets a ProofHttp of its own, since http_ is
// the one that carries the cancel.
Json ProofClient::apiRequest(const QString& path, const QString& token, const ApiOptions& options)
{
    if (options.cancellable)
        return requestWith(http_, path, token, options);
    ProofHttp uncancellable;
    return requestWith(uncancellable, path, token, options);
}

Json ProofClient::requestWith(ProofHttp& http, const QString& path, const QString& token, const ApiOptions& options)
{
    HttpCall call;
    call.method = options.method;
    call.url = QUrl(settings_.api + path);
    call.carriesToken = true;
    call.uncached = options.uncached;
    if (options.body) {
        call.headers.append({QByteArrayLiteral("Content-Type"), kJsonType});
        call.body = QByteArray::fromStdString(options.body->dump());
    }
    call.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    const HttpAnswer answer = http.send(call);
    // Read before the status is looked at, because a failed answer may explain itself in its body.
    Json read = readAnswer(answer.body);
    if (!answer.success()) {
        // The service's "error" is preferred, then its "message", then the bare status, as in
        // "Request failed (503)".
        QString message = textOf(read, "error");
        if (message.isEmpty())
            message = textOf(read, "message");
        if (message.isEmpty())
            message = QStringLiteral("Request failed (%1)").arg(answer.status);
        // A service that echoes the token back never gets it shown or logged.
        if (!token.isEmpty())
            message.replace(token, QStringLiteral("\u2026"));
        throw ProofError(message);
    }
    // A success without a JSON object returns an empty one, so callers must check the fields they
    // depend on.
    return read;
}

// The account token serves only for the exchange. The API token it yields is used for the listing
// and returned with it, for the caller to pass to later calls.
OnlineAlbums ProofClient::loadOnlineAlbums(const std::optional<QString>& accountToken)
{
    if (!accountToken || accountToken->isEmpty())
        throw ProofError(signInFirstText());
    const QString refused = QStringLiteral("Could not authorize the proof upload. Please sign in again.");
    HttpCall exchange;
    exchange.method = "POST";
    exchange.url = QUrl(settings_.account + QStringLiteral("/app-api-token.php"));
    exchange.carriesToken = true;
    exchange.headers = {{QByteArrayLiteral("Content-Type"), kJsonType},
                        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + accountToken->toUtf8()}};
    Json body = Json::object();
    body["token"] = accountToken->toStdString();
    exchange.body = QByteArray::fromStdString(body.dump());
    const HttpAnswer answer = http_.send(exchange);
    const Json read = readAnswer(answer.body);
    const QString apiToken = textOf(read, "api_token");
    // A refusal and a success that brings no token end in the same message.
    if (!answer.success() || apiToken.isEmpty())
        throw ProofError(refused);

    OnlineAlbums result;
    result.apiToken = apiToken;
    ApiOptions listing;
    listing.uncached = true;
    // Asks for an uncached answer so that the list is current. A missing list counts as empty, and
    // a value that is not a list is passed over.
    const Json albums = apiRequest(QStringLiteral("/admin/albums"), apiToken, listing).value("albums", Json::array());
    if (albums.is_array())
        for (const Json& record : albums)
            result.albums.push_back(albumOf(record));
    return result;
}

// Only the uuid is taken from the answer to the creation. A second request fetches the record, so
// title, slug and spread count are what the service stored.
OnlineAlbum ProofClient::createOnlineAlbum(const QString& token, const QString& name)
{
    ApiOptions create;
    create.method = "POST";
    Json body = Json::object();
    body["title"] = name.toStdString();
    body["client_name"] = name.toStdString();
    body["status"] = "active";
    create.body = std::move(body);
    const Json created = apiRequest(QStringLiteral("/admin/albums"), token, create);
    const QString uuid = textOf(created, "uuid");
    const Json fetched = apiRequest(QStringLiteral("/admin/albums/%1").arg(percentEncoded(uuid)), token);
    return albumOf(fetched.value("album", Json::object()));
}

// Works through the spreads one by one and returns the public link and the album's title.
// `upload.renderSpread` is called once per spread, in order, and failures reach the caller as
// exceptions.
ProofResult ProofClient::uploadProof(const ProofUpload& upload)
{
    const QString albumPath = QStringLiteral("/admin/albums/%1").arg(percentEncoded(upload.album.uuid));
    // `current` is the number of spreads finished: while the third of ten is in work it is 2, and
    // 3 once that one is registered.
    const auto progress = [&](int current, const QString& label) {
        if (upload.progress)
            upload.progress(ExportProgress{current, upload.count, label, true});
    };

    ApiOptions start;
    start.method = "POST";
    const QString revision =
        textOf(apiRequest(albumPath + QStringLiteral("/revisions/start"), upload.token, start), "revision_uuid");
    // Still outside the try block, because without a revision there is nothing to delete.
    if (revision.isEmpty())
        throw ProofError(QStringLiteral("The proof service did not start a new revision."));

    try {
        for (int i = 0; i < upload.count; ++i) {
            // Rendering sends no request that a cancel could abort, so the cancel is checked both
            // before and after it.
            http_.checkCancelled();
            progress(i, QStringLiteral("Rendering spread %1 of %2").arg(i + 1).arg(upload.count));
            QImage canvas = upload.renderSpread(i);
            http_.checkCancelled();
            // Noted now, as the registration needs the size after the canvas has been let go.
            const QSize spreadSize = canvas.size();
            const ProofImages images = makeProofImages(canvas);
            // Lets go of the full-size pixels before the network steps, which need only the
            // encoded images.
            canvas = QImage();

            ApiOptions sign;
            sign.method = "POST";
            Json signBody = Json::object();
            // The file name counts from 1 and sort_order from 0: the first spread is spread_1.jpg
            // with order 0.
            signBody["file_name"] = QStringLiteral("spread_%1.jpg").arg(i + 1).toStdString();
            signBody["revision_uuid"] = revision.toStdString();
            signBody["sort_order"] = i;
            sign.body = std::move(signBody);
            const Json signedUpload = apiRequest(albumPath + QStringLiteral("/spreads/sign"), upload.token, sign);
            // The grant goes back to the service at registration, so without it the upload stops
            // before anything is stored.
            if (!has(signedUpload, "upload_grant"))
                throw ProofError(QStringLiteral("Proof upload authorization is missing. Please try again."));

            progress(i, QStringLiteral("Uploading spread %1 of %2").arg(i + 1).arg(upload.count));
            // All three requests are prepared before one is sent, so an unusable address stores
            // nothing of this spread.
            std::vector<HttpCall> puts;
            for (const auto& [key, image] : {std::pair{"left_put", &images.left}, std::pair{"right_put", &images.right},
                                             std::pair{"thumb_put", &images.preview}}) {
                HttpCall put;
                put.method = "PUT";
                put.url = QUrl(textOf(signedUpload, key));
                // Storage addresses are the service's to choose, but only as web addresses.
                const QString scheme = put.url.scheme().toLower();
                // A missing address has an empty scheme and fails here too; the 0 shows that no
                // request was made.
                if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
                    throw ProofError(QStringLiteral("Storage upload failed (0)"));
                put.headers = {{QByteArrayLiteral("Content-Type"), image->mediaType},
                               {QByteArrayLiteral("Cache-Control"), kStorageCache}};
                put.body = image->bytes;
                puts.push_back(std::move(put));
            }
            for (const HttpAnswer& stored : http_.sendAll(puts))
                if (!stored.success())
                    throw ProofError(QStringLiteral("Storage upload failed (%1)").arg(stored.status));

            ApiOptions registration;
            registration.method = "POST";
            Json fields = Json::object();
            fields["revision_uuid"] = revision.toStdString();
            // Handed back just as the signing answer gave them; a key it lacked is sent as null.
            for (const char* key : {"spread_uuid", "left_key", "right_key", "thumb_key", "upload_grant"})
                fields[key] = signedUpload.value(key, Json());
            // The size of the rendered spread, not that of the separate images stored for it.
            fields["spread_width"] = spreadSize.width();
            fields["spread_height"] = spreadSize.height();
            fields["file_size"] = images.totalBytes();
            registration.body = std::move(fields);
            // Registered only after all three images were stored, so a failed storage request
            // leaves the spread unregistered.
            apiRequest(albumPath + QStringLiteral("/spreads/register"), upload.token, registration);
            progress(i + 1, QStringLiteral("Uploaded spread %1 of %2").arg(i + 1).arg(upload.count));
        }

        progress(upload.count, QStringLiteral("Publishing the new album revision"));
        // The commit comes last and states how many spreads belong to the revision. If it fails,
        // the revision is deleted like any unfinished one.
        ApiOptions commit;
        commit.method = "POST";
        Json commitBody = Json::object();
        commitBody["revision_uuid"] = revision.toStdString();
        commitBody["expected_count"] = upload.count;
        commit.body = std::move(commitBody);
        apiRequest(albumPath + QStringLiteral("/revisions/commit"), upload.token, commit);
    } catch (...) {
        // The unfinished revision goes, whatever ended the upload; its own outcome is ignored.
        ApiOptions remove;
        remove.method = "DELETE";
        // After a cancel a request through http_ would be stopped as well, and the revision would
        // stay behind.
        remove.cancellable = false;
        try {
            apiRequest(albumPath + QStringLiteral("/revisions/%1").arg(percentEncoded(revision)), upload.token, remove);
        } catch (const ProofError&) {
        }
        // Passes on the exception that ended the upload, not the outcome of the deletion.
        throw;
    }
    // Outside the try block, so nothing that happens while the link is made can delete the
    // published revision.
    return {proofLink(upload.token, upload.album.slug), upload.album.title};
}

// Prefers a verified custom domain, then the subdomain on the main host, then the configured site.
// A failed settings request is only logged, and the link uses the site, since the proof is already
// online.
QString ProofClient::proofLink(const QString& token, const QString& slug)
{
    QUrl base(settings_.site);
    try {
        ApiOptions read;
        read.uncached = true;
        // A cancel that comes after publishing must not cost the user the link.
        read.cancellable = false;
        const Json domains = apiRequest(QStringLiteral("/admin/settings"), token, read);
        const QString custom = textOf(domains, "custom_domain").trimmed();
        const QString subdomain = textOf(domains, "subdomain").trimmed();
        // Only a JSON true counts; 1 or the text "true" leaves the domain unverified.
        const bool verified = domains.contains("domain_verified") && domains.at("domain_verified") == Json(true);
        QString mainHost = textOf(domains, "main_host").trimmed();
        if (mainHost.isEmpty())
            mainHost = QUrl(settings_.site).host();
        // Stays empty when the chosen host is unusable. A verified custom domain that secureHost()
        // refuses leads to the site, not to the subdomain.
        std::optional<QUrl> chosen;
        if (!custom.isEmpty() && verified)
            chosen = secureHost(custom);
        else if (!subdomain.isEmpty())
            chosen = secureHost(subdomain + QLatin1Char('.') + mainHost);
        if (chosen)
            base = *chosen;
    } catch (const ProofError& failure) {
        qCWarning(lcOutput).noquote() << "Could not load public domain for proof link:" << failure.message();
    }
    // The path starts with a slash, so it replaces any path the base address has.
    return base.resolved(QUrl(QStringLiteral("/albums/") + percentEncoded(slug))).toString(QUrl::FullyEncoded);
}

} // namespace quillory
