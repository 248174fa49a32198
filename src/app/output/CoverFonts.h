#pragma once
// Fonts a cover brings along: a face the user uploaded travels inside the album as a data
// address and is registered with Qt here, once per family name for the whole run, so the
// editor, the strip and the renderer can all set the title in it.

#include "document/Album.h"

#include <QString>

#include <optional>

namespace quillory {

struct FontRegistration {
    QString family; // the family Qt registered the face under; empty on failure
    QString error;  // why nothing was registered
    bool ok() const { return !family.isEmpty(); }
};

// Registers the face in `dataUrl` for `name`. The first request for a name decides: later
// ones answer its result, successful or not, whatever their data. A missing name or data
// registers nothing and is not remembered. Thread-safe.
FontRegistration registerFontFace(const QString& name, const QString& dataUrl);

// The family Qt registered for the uploaded face of this name, when one was.
std::optional<QString> registeredFontFamily(const QString& name);

// Before a cover is drawn: registers its uploaded face, when it has one with a name and data.
// None when there is nothing to register.
std::optional<FontRegistration> ensureCoverFont(const CoverFields& cover);

// The bytes of a data address ("data:font/ttf;base64,…" or percent-encoded); none when the
// text is not one.
std::optional<QByteArray> dataUrlBytes(const QString& dataUrl);

} // namespace quillory
