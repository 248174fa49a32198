#pragma once
// The proof side of the window's export session: the service addresses (preferences), the
// account token's store, the proof choices of the export dialog (new or existing online
// album, its name, the selected album), and the last listing of online albums with the API
// token it came with. Listings run on a thread of their own; the state changes on the GUI
// thread.

#include "output/ProofClient.h"
#include "output/ProofExport.h"
#include "output/ProofServiceSettings.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>

#include <vector>

namespace quillory {

class AccountTokenStore;
class Preferences;

class OnlineProof : public QObject {
    Q_OBJECT
public:
    OnlineProof(Preferences& preferences, AccountTokenStore& tokens, QObject* parent = nullptr);
    ~OnlineProof() override;

    ProofServiceSettings settings() const;
    void setSettings(const ProofServiceSettings& settings);
    AccountTokenStore& tokens() { return tokens_; }

    const ProofChoice& choice() const { return choice_; }
    void setChoice(const ProofChoice& choice);

    const std::vector<OnlineAlbum>& albums() const { return albums_; }
    bool isLoading() const { return loading_; }

    // Reads the account token, exchanges it and lists the online albums; the selection is
    // kept when still listed, else the first album is selected. The future gives the error
    // message, empty on success.
    QFuture<QString> loadOnlineAlbums();

    // What an upload needs from this session, for `albumName`.
    ProofRequest request(const QString& albumName) const;

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);

    Preferences& preferences_;
    AccountTokenStore& tokens_;
    ProofChoice choice_;
    std::vector<OnlineAlbum> albums_;
    QString apiToken_;
    bool loading_ = false;
    QThreadPool thread_;
};

} // namespace quillory
