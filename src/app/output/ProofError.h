#pragma once
// A failed step of talking to the proof service: the message the user reads, and whether it
// was the user's cancellation. Messages never hold a token.

#include <QString>

#include <stdexcept>

namespace quillory {

class ProofError : public std::runtime_error {
public:
    explicit ProofError(const QString& message, bool cancelled = false)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , cancelled_(cancelled)
    {
    }
    QString message() const { return message_; }
    bool isCancellation() const { return cancelled_; }

    static ProofError cancellation() { return ProofError(QStringLiteral("Upload cancelled"), true); }

private:
    QString message_;
    bool cancelled_;
};

} // namespace quillory
