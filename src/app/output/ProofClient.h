#pragma once
// The client of the online proof service: the album API request with its bearer token, the
// token exchange and album listing, a new online album, the upload of a proof as a new
// revision of an online album, and the proof's public link. Every call blocks its thread
// until the service has answered (see ProofHttp); failures throw ProofError.

#include "document/Json.h"
#include "output/ExportProgress.h"
#include "output/ProofServiceSettings.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quillory {

class ProofHttp;

struct OnlineAlbum {
    QString uuid;
    QString title;
    QString slug;
    int spreadCount = 0;

    // "{title} · {spread_count} spreads"
    QString label() const;
    friend bool operator==(const OnlineAlbum&, const OnlineAlbum&) = default;
};

struct OnlineAlbums {
    QString apiToken;
    std::vector<OnlineAlbum> albums;
};

struct ApiOptions {
    QByteArray method = "GET";
    std::optional<Json> body; // sent as JSON with "Content-Type: application/json"
    bool uncached = false;
    bool cancellable = true; // aborted by the upload's cancel handle
};

struct ProofUpload {
    QString token; // the API token
    OnlineAlbum album;
    int count = 0;
    // Draws spread i of the export list; the canvas is dropped once its pictures are made.
    std::function<QImage(int)> renderSpread;
    std::function<void(const ExportProgress&)> progress;
};

struct ProofResult {
    QString link;
    QString title;
};

class ProofClient {
public:
    // `http` carries the upload's cancel handle, when it has one.
    ProofClient(ProofServiceSettings settings, ProofHttp& http);

    // API address + path, with "Authorization: Bearer {token}". The answer read as JSON (an
    // unreadable body, or one that is not an object, reads as an empty object). A status
    // that is not a success fails with the answer's `error`, else its `message`, else
    // "Request failed ({status})".
    Json apiRequest(const QString& path, const QString& token, const ApiOptions& options = {});

    // The API token exchanged for the account token, and the online albums it sees.
    OnlineAlbums loadOnlineAlbums(const std::optional<QString>& accountToken);
    OnlineAlbum createOnlineAlbum(const QString& token, const QString& name);
    // Publishes the spreads as a new revision of the album; a revision started and not
    // finished is deleted on the service before the failure is thrown.
    ProofResult uploadProof(const ProofUpload& upload);
    // The public link of the album `slug`: on the account's verified custom domain, else its
    // subdomain, else the site.
    QString proofLink(const QString& token, const QString& slug);

private:
    Json requestWith(ProofHttp& http, const QString& path, const QString& token, const ApiOptions& options);

    ProofServiceSettings settings_;
    ProofHttp& http_;
};

// The album that stays selected after a listing: `selected` when still listed, else the
// first album, else none ("").
QString keptSelection(const std::vector<OnlineAlbum>& albums, const QString& selected);

// The album name a new online album gets: the proof name trimmed, else the album's name,
// else "Album Proof".
QString onlineAlbumName(const QString& proofName, const QString& albumName);

QString signInFirstText();
QString proofCancelledText();

} // namespace quillory
