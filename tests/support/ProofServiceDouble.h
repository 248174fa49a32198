#pragma once
// A stand-in for the online proof service on a loopback port: the token exchange, albums,
// settings, revisions, spread signing and registration, and the storage that takes the
// uploads, all in memory. Every request is recorded (method, path, headers, body) for
// assertions, and any step can be told to fail: a status 500, a sign answer without
// `upload_grant`, or an upload that is held unanswered (for cancelling mid-upload).
//
// It answers on the thread it lives on, so whoever waits for it must keep that thread's
// event loop turning (the proof client's own waiting does, on the same thread).

#include "document/Json.h"
#include "output/ProofServiceSettings.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <vector>

namespace quillory::testing {

class ProofServiceDouble : public QAbstractHttpServer {
public:
    struct Request {
        QByteArray method;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The header's value (names compared without case); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        Json json() const { return Json::parse(body.constBegin(), body.constEnd(), nullptr, false); }
        // "POST /api/v1/admin/albums/a1/revisions/start" with the album and revision uuids as
        // they are.
        QString line() const { return QString::fromLatin1(method) + QLatin1Char(' ') + path; }
    };

    enum class Step { TokenExchange, Listing, Create, Fetch, Start, Sign, Put, Register, Commit, Delete, Settings };

    struct StoredObject {
        QByteArray bytes;
        QByteArray contentType;
    };

    ProofServiceDouble();

    // Loopback addresses: the site at the root, the API under "/api/v1", the account
    // endpoints under "/account".
    ProofServiceSettings settings() const;
    QString root() const;

    // The tokens the service accepts.
    QString accountToken = QStringLiteral("acct-7d1f-secret");
    QString apiToken = QStringLiteral("api-93c2-secret");

    // An online album as listed.
    void addAlbum(const QString& uuid, const QString& title, const QString& slug, int spreadCount);
    void removeAlbum(const QString& uuid);

    // The n-th request (from 1) of `step` answers 500 with `body` (a JSON error by default).
    void failAt(Step step, int occurrence = 1, QByteArray body = QByteArrayLiteral("{\"error\":\"Service unavailable\"}"));
    // The n-th sign answer (from 1) leaves out `upload_grant`.
    void dropGrantAt(int occurrence) { grantDropped_ = occurrence; }
    // Uploads from the n-th (from 1) on are held unanswered; `onHeld` runs when each arrives.
    void holdUploadsFrom(int occurrence, std::function<void()> onHeld = {})
    {
        holdFrom_ = occurrence;
        onHeld_ = std::move(onHeld);
    }
    // The answer of GET /admin/settings.
    Json settingsAnswer = Json::object();

    const std::vector<Request>& requests() const { return requests_; }
    QStringList lines() const;
    std::vector<Request> requestsTo(const QString& pathSuffix) const;
    const std::map<QString, StoredObject>& objects() const { return objects_; }
    int heldUploads() const { return int(held_.size()); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Album {
        QString uuid, title, slug;
        int spreadCount = 0;
    };
    struct Revision {
        QString album;
        int registered = 0;
        bool committed = false;
    };

    // Status and JSON answer of one request.
    std::pair<int, QByteArray> answer(const Request& request);
    std::pair<int, QByteArray> api(const Request& request, const QStringList& parts);
    bool failing(Step step);
    Json albumJson(const Album& album) const;
    Album* findAlbum(const QString& uuid);

    quint16 port_ = 0;
    std::vector<Request> requests_;
    std::vector<Album> albums_;
    std::map<QString, Revision> revisions_;
    std::map<QString, StoredObject> objects_;
    std::map<Step, int> counts_;
    std::map<Step, std::pair<int, QByteArray>> failures_;
    int grantDropped_ = 0;
    int signs_ = 0;
    int puts_ = 0;
    int holdFrom_ = 0;
    std::function<void()> onHeld_;
    std::vector<QPointer<QTcpSocket>> held_;
    int nextId_ = 1;
};

} // namespace quillory::testing
