// The cover editor's operations: photos, logo and the photo adjustments of the two sides, each
// one undoable step of the cover.
#include "session/DesignerSession.h"

#include "cover/CoverGeometry.h"
#include "document/StoredForm.h"

#include <QHash>

namespace quillory {

namespace {

bool onCover(const DesignerSession& session)
{
    const SpreadRef spread = session.activeSpread();
    return session.hasAlbum() && spread && spread->isCover();
}

// Photos count as the same when they are the same objects; every other field by its stored form,
// so fields added later are compared too.
bool sameCover(const Spread& spread, const CoverFields& cover)
{
    const CoverFields& old = spread.cover;
    if (old.backImage != cover.backImage || old.frontImage != cover.frontImage || old.logo != cover.logo)
        return false;
    Spread changed = spread;
    changed.cover = cover;
    return toStoredSpreads(SpreadList({std::make_shared<const Spread>(spread)}))
           == toStoredSpreads(SpreadList({std::make_shared<const Spread>(std::move(changed))}));
}

PhotoRef photoOf(const CoverFields& cover, CoverSide side)
{
    return side == CoverSide::Back ? cover.backImage : cover.frontImage;
}

// A new photo on a side starts centred, unzoomed, unrotated and unmirrored. A back photo shows
// (the back leaves its colour), and with photos on both sides the spine continues the front.
void placeCoverPhoto(CoverFields& cover, CoverSide side, const PhotoRef& photo)
{
    const bool otherHasPhoto = photoOf(cover, side == CoverSide::Back ? CoverSide::Front : CoverSide::Back) != nullptr;
    if (side == CoverSide::Back) {
        cover.backImage = photo;
        cover.backCrop = Point{};
        cover.backScale = 1.0;
        cover.backRotation = 0.0;
        cover.backFlipH = false;
        cover.backFlipV = false;
        cover.setBackMode(BackMode::Photo);
    } else {
        cover.frontImage = photo;
        cover.frontCrop = Point{};
        cover.frontScale = 1.0;
        cover.frontRotation = 0.0;
        cover.frontFlipH = false;
        cover.frontFlipV = false;
    }
    if (otherHasPhoto)
        cover.setSpineMode(SpineMode::Front);
}

CoverRegion regionOf(const AlbumSettings& settings, const CoverFields& cover, CoverSide side)
{
    return regionSize(coverRegion(cover, coverGeometry(settings, cover), side));
}

using CoverPhotoAdjustment = std::function<std::optional<CoverFields>(const CoverFields&, CoverRegion)>;

// Adjusts the photo of a side within the side's region; nothing when the side shows no photo.
void adjustCoverPhoto(DesignerSession& session, CoverSide side, const CoverPhotoAdjustment& adjust)
{
    if (!session.hasAlbum())
        return;
    const AlbumSettings& settings = *session.settings();
    session.patchCover([&](CoverFields& cover) {
        if (!photoOf(cover, side))
            return;
        if (std::optional<CoverFields> adjusted = adjust(cover, regionOf(settings, cover, side)))
            cover = std::move(*adjusted);
    });
}

} // namespace

namespace {

// The cover with `patch` applied; none when the spread is no cover or nothing changed.
std::optional<Spread> patchedCover(const Spread& spread, const std::function<void(CoverFields&)>& patch)
{
    if (!spread.isCover())
        return std::nullopt;
    CoverFields cover = spread.cover;
    patch(cover);
    if (sameCover(spread, cover))
        return std::nullopt;
    Spread changed = spread;
    changed.cover = std::move(cover);
    return changed;
}

} // namespace

void DesignerSession::patchCover(const std::function<void(CoverFields&)>& patch)
{
    changeActiveSpread([&patch](const Spread& spread) { return patchedCover(spread, patch); });
}

void DesignerSession::previewCover(const std::function<void(CoverFields&)>& patch)
{
    previewActiveSpread([&patch](const Spread& spread) { return patchedCover(spread, patch); });
}

void DesignerSession::setCoverPhoto(CoverSide side, const PhotoRef& photo)
{
    if (!photo || !onCover(*this))
        return;
    patchCover([&](CoverFields& cover) { placeCoverPhoto(cover, side, photo); });
    setPoolSelection({});
}

void DesignerSession::clearCoverPhoto(CoverSide side)
{
    patchCover([side](CoverFields& cover) {
        if (side == CoverSide::Back) {
            cover.backImage = nullptr;
            cover.setBackMode(BackMode::Color);
        } else {
            cover.frontImage = nullptr;
        }
    });
}

void DesignerSession::swapCoverPhotos()
{
    patchCover([](CoverFields& cover) {
        std::swap(cover.backImage, cover.frontImage);
        std::swap(cover.backCrop, cover.frontCrop);
        std::swap(cover.backScale, cover.frontScale);
        std::swap(cover.backRotation, cover.frontRotation);
        std::swap(cover.backFlipH, cover.frontFlipH);
        std::swap(cover.backFlipV, cover.frontFlipV);
        cover.setBackMode(BackMode::Photo);
    });
}

void DesignerSession::setCoverLogo(const PhotoRef& photo)
{
    if (!photo)
        return;
    patchCover([&photo](CoverFields& cover) { cover.logo = photo; });
}

void DesignerSession::clearCoverLogo()
{
    patchCover([](CoverFields& cover) { cover.logo = nullptr; });
}

void DesignerSession::zoomCoverPhoto(CoverSide side, double delta)
{
    adjustCoverPhoto(*this, side, [&](const CoverFields& cover, CoverRegion region) {
        return quillory::zoomCoverPhoto(cover, side, delta, region);
    });
}

void DesignerSession::rotateCoverPhoto(CoverSide side, double degrees)
{
    adjustCoverPhoto(*this, side, [&](const CoverFields& cover, CoverRegion region) {
        return std::optional(quillory::rotateCoverPhoto(cover, side, degrees, region));
    });
}

void DesignerSession::flipCoverPhoto(CoverSide side, bool horizontal)
{
    adjustCoverPhoto(*this, side, [&](const CoverFields& cover, CoverRegion) {
        return std::optional(quillory::flipCoverPhoto(cover, side, horizontal));
    });
}

void DesignerSession::setCoverCrop(CoverSide side, Point crop)
{
    adjustCoverPhoto(*this, side, [&](const CoverFields& cover, CoverRegion region) {
        CoverFields panned = cover;
        (side == CoverSide::Back ? panned.backCrop : panned.frontCrop) = crop;
        return std::optional(refitCoverPhoto(panned, side, region));
    });
}

void DesignerSession::dropPhotosOnCover(CoverSide side, const QList<PhotoRef>& photos)
{
    if (!onCover(*this) || photos.isEmpty())
        return;
    // Every dropped photo joins the pool once; one the pool already holds is placed as the
    // pool's own entry.
    QHash<QString, PhotoRef> pooled;
    for (const PhotoRef& photo : photos_)
        pooled.insert(QString::fromStdString(photo->id), photo);
    QList<PhotoRef> added;
    QList<PhotoRef> placed;
    for (const PhotoRef& photo : photos) {
        if (!photo)
            continue;
        const QString id = QString::fromStdString(photo->id);
        if (!pooled.contains(id)) {
            pooled.insert(id, photo);
            added.append(photo);
        }
        placed.append(pooled.value(id));
    }
    addPhotos(added);
    if (placed.isEmpty())
        return;
    patchCover([&](CoverFields& cover) {
        if (placed.size() == 1) {
            placeCoverPhoto(cover, side, placed.front());
            return;
        }
        placeCoverPhoto(cover, CoverSide::Front, placed.at(0));
        placeCoverPhoto(cover, CoverSide::Back, placed.at(1));
    });
    setPoolSelection({});
}

} // namespace quillory
