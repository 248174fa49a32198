#pragma once
// What an export makes: where it goes, which spreads, the file format, the resolution,
// photo numbers and the JPEG quality. The session keeps the last choices.

#include <QString>

namespace quillory {

struct ExportOptions {
    QString destination = QStringLiteral("local"); // "local" | "proof"
    QString scope = QStringLiteral("all");         // "all" | "current"
    QString format = QStringLiteral("jpeg");       // "jpeg" | "png" | "pdf"
    int dpi = 300;                                 // 300 for print, 100 for proofs
    bool numbers = false;
    double quality = 1; // JPEG only: 1 or 0.95
    // How colours outside the output space are brought in: "relative" (colorimetric, with
    // black-point compensation) or "perceptual" (lab profiles with a table for it).
    QString intent = QStringLiteral("relative");

    // "Export for Print" and "Export for Proof".
    void choosePrint()
    {
        dpi = 300;
        numbers = false;
    }
    void chooseProof()
    {
        dpi = 100;
        numbers = true;
    }

    friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// The answer of the "Files already exist" dialog.
enum class ConflictAnswer { Cancel, Replace, Keep };

// "{count} file(s) with the same name is/are already in that folder. Replace them, or keep
// both?"
inline QString conflictQuestion(int count)
{
    return QStringLiteral("%1 file%2 with the same name%3 already in that folder. Replace them, or keep both?")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(count == 1 ? QStringLiteral(" is") : QStringLiteral(" are"));
}

inline QString conflictTitle()
{
    return QStringLiteral("Files already exist");
}

} // namespace quillory
