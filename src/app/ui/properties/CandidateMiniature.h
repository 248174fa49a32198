#pragma once
// A layout proposal as a button: a miniature spread of the album's shape on the current
// spread's page colours, each slot filled
// with its photo's display picture (cover-fit, centred), and a 1-pixel line at the crease.
// The miniature is drawn once into a cached picture and drawn again only when its size, the
// theme or one of its photos' pictures changes.

#include "document/Album.h"
#include "layout/LayoutCandidate.h"
#include "session/ThemeName.h"

#include <QAbstractButton>
#include <QPixmap>

#include <vector>

namespace quillory {

class PhotoImages;

class CandidateMiniature : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPaddingPx = 4;

    CandidateMiniature(const LayoutCandidate& candidate, std::vector<PhotoRef> photos, PhotoImages& images,
                       QWidget* parent = nullptr);

    // Spread width over spread height.
    void setSpreadShape(double widthOverHeight);
    void setTheme(ThemeName theme);
    // The current spread's page colours, the miniature's pages.
    void setPageColours(const QString& left, const QString& right);
    // Drops the cached picture when `photoId` is one of its photos.
    void photoPictureChanged(const QString& photoId);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap render(QSize size, qreal dpr);
    PhotoRef photoAt(int index) const;

    LayoutCandidate candidate_;
    std::vector<PhotoRef> photos_;
    PhotoImages& images_;
    double widthOverHeight_ = 2;
    ThemeName theme_ = ThemeName::Light;
    QString leftColour_ = QStringLiteral("#ffffff");
    QString rightColour_ = QStringLiteral("#ffffff");
    QPixmap cached_;
};

} // namespace quillory
