#pragma once
// Where the proof service's account token is kept: the platform's secret store (through
// QtKeychain), never a file or the preferences. A token in the environment variable
// QUILLORY_PROOF_TOKEN (scripts, tests) is used before the stored one and is never written
// anywhere. Every operation answers on the GUI thread through a future.

#include <QFuture>
#include <QString>

#include <optional>

namespace quillory {

struct TokenRead {
    std::optional<QString> token; // none when nothing is stored
    QString error;                // set when the secret store could not be reached
};

class AccountTokenStore {
public:
    virtual ~AccountTokenStore() = default;
    virtual QFuture<TokenRead> read() = 0;
    // The error text, empty on success.
    virtual QFuture<QString> write(const QString& token) = 0;
    virtual QFuture<QString> remove() = 0;
};

// The platform's secret store, under the application's identifier. Must be used from the
// GUI thread.
class KeychainTokenStore : public AccountTokenStore {
public:
    QFuture<TokenRead> read() override;
    QFuture<QString> write(const QString& token) override;
    QFuture<QString> remove() override;
};

inline constexpr char kProofTokenVariable[] = "QUILLORY_PROOF_TOKEN";

// The token of QUILLORY_PROOF_TOKEN, trimmed; none when unset or blank.
std::optional<QString> environmentAccountToken();

// The environment's token when set, else the stored one.
QFuture<TokenRead> readAccountToken(AccountTokenStore& store);

} // namespace quillory
