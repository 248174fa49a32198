#pragma once
// The HTTP requests of the proof client, made from the calling thread and awaited there in a
// local event loop (the upload runs on the export's thread, the tool on its main thread).
// Several requests can be in flight at once; the cancel handle aborts every one of them.
//
// Requests that carry a token go only to HTTPS addresses or to this machine, and follow only
// redirects to the same origin, so a token never leaves for another host or travels in the
// clear.

#include "output/ProofCancel.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QUrl>

#include <memory>
#include <vector>

namespace quillory {

struct HttpCall {
    QByteArray method; // "GET", "POST", "PUT", "DELETE"
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool carriesToken = false;
    bool uncached = false; // never answered from a cache
};

struct HttpAnswer {
    int status = 0; // 0 when no answer came
    QByteArray body;
    bool success() const { return status >= 200 && status < 300; }
};

class ProofHttp {
public:
    // Without a cancel handle the requests run to their end.
    explicit ProofHttp(std::shared_ptr<ProofCancel> cancel = {});

    // One request. Throws ProofError: the cancellation when the handle fires (before or
    // while it runs), "Could not reach the proof service." when no answer came, or a refusal
    // of a token for an address that may not have it.
    HttpAnswer send(const HttpCall& call);
    // The requests at once; the answers in the same order. A cancellation aborts them all.
    std::vector<HttpAnswer> sendAll(const std::vector<HttpCall>& calls);

    const std::shared_ptr<ProofCancel>& cancelHandle() const { return cancel_; }
    void checkCancelled() const;

private:
    std::shared_ptr<ProofCancel> cancel_;
    QNetworkAccessManager manager_;
};

// The text a request that got no answer fails with.
QString unreachableServiceText();

} // namespace quillory
