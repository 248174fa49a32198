/*
 * Holds the proof choices and the last album listing, and refreshes that listing in the
 * background. A load checks the settings, reads the account token, queries the service on the
 * pool's one thread, and returns to this object's thread to store the result. Changes to the state
 * are announced through the changed signal, and request bundles the current state for an upload.
 */
#include "output/OnlineProof.h"

#include "output/AccountTokenStore.h"
#include "output/ProofError.h"
#include "output/ProofHttp.h"

#include <QtConcurrent>

namespace quillory {

namespace {

struct Listing {
    OnlineAlbums found;
    QString error;
};

} // namespace

OnlineProof::OnlineProof(Preferences& preferences, AccountTokenStore& tokens, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , tokens_(tokens)
{
    // One thread makes overlapping listings run one after another.
    thread_.setMaxThreadCount(1);
}

OnlineProof::~OnlineProof()
{
    thread_.waitForDone();
}

ProofServiceSettings OnlineProof::settings() const
{
    return loadProofServiceSettings(preferences_);
}

void OnlineProof::setSettings(const ProofServiceSettings& settings)
{
    saveProofServiceSettings(preferences_, settings);
    Q_EMIT changed();
}

void OnlineProof::setChoice(const ProofChoice& choice)
{
    if (choice.mode == choice_.mode && choice.name == choice_.name && choice.selectedUuid == choice_.selectedUuid)
        return;
    choice_ = choice;
    Q_EMIT changed();
}

void OnlineProof::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    Q_EMIT changed();
}

QFuture<QString> OnlineProof::loadOnlineAlbums()
{
    const ProofServiceSettings service = settings();
    // Unusable settings end the load here, before the loading flag is set or the token is read.
    if (const QString problem = service.problem(); !problem.isEmpty())
        return QtFuture::makeReadyFuture(problem);
    setLoading(true);
    return readAccountToken(tokens_)
        .then(this,
              [this, service](const TokenRead& read) {
                  if (!read.error.isEmpty())
                      return QtFuture::makeReadyFuture(Listing{{}, read.error});
                  const std::optional<QString> token = read.token;
                  // The worker captures copies of the settings and token and not this object, so
                  // members are touched only in the continuations.
                  return QtConcurrent::run(&thread_, [service, token] {
                      Listing listing;
                      try {
                          ProofHttp http;
                          listing.found = ProofClient(service, http).loadOnlineAlbums(token);
                      } catch (const ProofError& failure) {
                          // The failure travels on as an ordinary value, so the next step still
                          // runs and can clear the loading flag.
                          listing.error = failure.message();
                      }
                      return listing;
                  });
              })
        .unwrap()
        .then(this,
              [this](const Listing& listing) {
                  // After an error the earlier token, albums and selection stay in place.
                  if (listing.error.isEmpty()) {
                      apiToken_ = listing.found.apiToken;
                      albums_ = listing.found.albums;
                      choice_.selectedUuid = keptSelection(albums_, choice_.selectedUuid);
                  }
                  setLoading(false);
                  Q_EMIT changed();
                  return listing.error;
              })
        .onCanceled(this, [this] {
            // A cancelled chain skips the step above, so the flag is cleared here too.
            setLoading(false);
            return QString();
        });
}

ProofRequest OnlineProof::request(const QString& albumName) const
{
    return {settings(), apiToken_, choice_, albums_, albumName};
}

} // namespace quillory
