#pragma once
// The three pictures a proof uploads for one spread: its left page, its right page (JPEG)
// and a small preview of the whole spread (WebP).

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace quillory {

struct ProofImage {
    QByteArray bytes;
    QByteArray mediaType; // "image/jpeg" or "image/webp"
    QSize size;
};

struct ProofImages {
    ProofImage left;
    ProofImage right;
    ProofImage preview;
    qint64 totalBytes() const { return left.bytes.size() + right.bytes.size() + preview.bytes.size(); }
};

inline constexpr int kProofPageQualityPercent = 90;
inline constexpr int kProofPreviewQualityPercent = 82;
inline constexpr int kProofPreviewMaxWidth = 1200;

// The left page takes floor(W / 2) columns, the right page the rest.
int proofLeftWidth(int spreadWidth);
// min(1200, W) wide, max(1, round(H × width / W)) high.
QSize proofPreviewSize(QSize spread);

// The three pictures of a drawn spread. Throws ProofError("Could not render proof image.")
// when an encoding gives nothing.
ProofImages makeProofImages(const QImage& spread);

} // namespace quillory
