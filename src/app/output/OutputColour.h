#pragma once
// The colour space an album is printed in, from its settings: "sRGB" (nothing converted or
// written, the files as they always were), "Adobe RGB (1998)", or the lab's ICC profile whose
// path the user's preferences keep.

#include "document/Album.h"
#include "imaging/OutputProfile.h"

#include <QString>

#include <memory>

namespace quillory {

inline const QString kColourSpaceSrgb = QStringLiteral("sRGB");
inline const QString kColourSpaceAdobeRgb = QStringLiteral("Adobe RGB (1998)");
inline const QString kColourSpaceLab = QStringLiteral("Lab profile");

// Rendering intents as the export options keep them.
inline const QString kIntentRelative = QStringLiteral("relative");
inline const QString kIntentPerceptual = QStringLiteral("perceptual");

struct OutputColour {
    std::shared_ptr<const imaging::OutputProfile> profile; // none for sRGB
    QString problem;                                       // why the lab's profile cannot be used; the export does not start
};

// The album's output colour space; `labProfilePath` is read when the album names the lab's profile.
OutputColour outputColourFor(const AlbumSettings& settings, const QString& labProfilePath);

// The lab's profile at `path`, or why it cannot be used.
OutputColour labProfileAt(const QString& path);

imaging::RenderingIntent renderingIntent(const QString& intent);

} // namespace quillory
