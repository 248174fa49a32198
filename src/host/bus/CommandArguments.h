#pragma once
// Decodes the named arguments of one command. The first failure is kept with its text in
// the bus's wording, and every later read answers nothing, so a handler can read all its
// arguments and check once.

#include "bus/BusMessage.h"

#include <QStringList>

#include <cstdint>

namespace quillory {

class CommandArguments {
public:
    CommandArguments(QString command, const BusPayload& payload);

    // Required text.
    QString text(const char* key);
    // Text or null: an absent key or null gives none.
    std::optional<QString> optionalText(const char* key);
    // Required non-negative integers.
    std::uint64_t usize(const char* key);
    std::uint32_t u32(const char* key);
    // Required array of texts.
    QStringList textList(const char* key);
    // Required text naming a file that exists (links followed); otherwise the failure is
    // "File not found on disk".
    QString existingPath(const char* key);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    BusResult failure() const { return BusResult::failure(error_); }

private:
    const Json* find(const char* key, bool required);
    void invalid(const char* key, const QString& description);

    QString command_;
    const BusPayload& payload_;
    QString error_;
};

} // namespace quillory
