#pragma once
// The three addresses of the online proof service: the public site (proof links), the album
// API and the account endpoints (the token exchange). They are preferences of the profile,
// set in the "Proof service" dialog or given to quillory-cli proof.

#include <QString>
#include <QUrl>

namespace quillory {

class Preferences;

struct ProofServiceSettings {
    QString site;
    QString api;
    QString account;

    bool isComplete() const { return !site.isEmpty() && !api.isEmpty() && !account.isEmpty(); }
    // The first address that cannot be used, as a sentence naming it; empty when all can.
    QString problem() const;

    friend bool operator==(const ProofServiceSettings&, const ProofServiceSettings&) = default;
};

namespace prefkeys {
inline const QString kProofSite = QStringLiteral("qly_proof_site");
inline const QString kProofApi = QStringLiteral("qly_proof_api");
inline const QString kProofAccount = QStringLiteral("qly_proof_account");
} // namespace prefkeys

ProofServiceSettings loadProofServiceSettings(const Preferences& preferences);
void saveProofServiceSettings(Preferences& preferences, const ProofServiceSettings& settings);

// True for addresses whose host is this machine ("localhost", 127.0.0.0/8, ::1).
bool isLoopbackUrl(const QUrl& url);
// Tokens travel only over HTTPS, or plain HTTP to this machine (a local test service).
bool mayCarryToken(const QUrl& url);

// What the proof destination says while the addresses are not all set.
QString proofServiceMissingText();

} // namespace quillory
