#pragma once
// The request and response forms of the command bus. A request carries named arguments
// (a JSON object; absent means empty) or a binary body, plus optional headers; a response
// is a JSON value, a binary body (with optional headers of its own) or one error text.

#include "document/Json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace quillory {

// Header names are compared case-insensitively.
using BusHeaders = QList<QPair<QString, QByteArray>>;

struct BusPayload {
    std::optional<Json> args;
    std::optional<QByteArray> body;

    static BusPayload none() { return {}; }
    static BusPayload json(Json value) { return {std::move(value), std::nullopt}; }
    static BusPayload bytes(QByteArray value) { return {std::nullopt, std::move(value)}; }
    bool isBytes() const { return body.has_value(); }
};

struct BusRequest {
    QString name;
    BusPayload payload;
    BusHeaders headers;

    // The header's value when present (any case of its name).
    std::optional<QByteArray> header(const QString& name) const;
};

// A header value is readable when it holds only visible ASCII characters and tabs.
bool isReadableHeaderValue(const QByteArray& value);

struct BusResult { // NOLINT(bugprone-exception-escape): reported inside the JSON library's noexcept members
    enum class Kind { Json, Bytes, Error };
    Kind kind = Kind::Json;
    Json json;
    QByteArray bytes;
    QString error;
    // Facts about a binary answer that its bytes do not carry, so the body stays exactly the
    // record its readers expect. Readers that do not know a header ignore it.
    BusHeaders headers;

    static BusResult value(Json v) { return {Kind::Json, std::move(v), {}, {}, {}}; }
    static BusResult null() { return value(Json(nullptr)); }
    static BusResult binary(QByteArray b, BusHeaders h = {}) { return {Kind::Bytes, {}, std::move(b), {}, std::move(h)}; }
    static BusResult failure(QString text) { return {Kind::Error, {}, {}, std::move(text), {}}; }
    // null when `error` is empty, else the failure.
    static BusResult nullOrFailure(const QString& error) { return error.isEmpty() ? null() : failure(error); }
    bool isError() const { return kind == Kind::Error; }
    // The answer header's value when present (any case of its name).
    std::optional<QByteArray> header(const QString& name) const;
};

} // namespace quillory
