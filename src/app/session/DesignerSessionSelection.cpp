// Placing the pool selection on the current spread or on the cover.
#include "session/DesignerSession.h"

#include "session/SessionFutures.h"

#include <QStringList>

namespace quillory {

namespace {

// A photo counts as already placed when a placed photo has its id, or its name and file size.
bool isAlreadyPlaced(const PoolPhoto& photo, const std::vector<PhotoRef>& placed)
{
    for (const PhotoRef& other : placed)
        if (other && (other->id == photo.id || (other->name == photo.name && other->size == photo.size)))
            return true;
    return false;
}

std::vector<PhotoRef> framePhotos(const Spread& spread)
{
    std::vector<PhotoRef> photos;
    for (const SlotList* page : {&spread.left, &spread.right})
        for (const SlotRef& slot : *page)
            if (slot && slot->image)
                photos.push_back(slot->image);
    return photos;
}

std::vector<PhotoRef> coverPhotos(const Spread& cover)
{
    std::vector<PhotoRef> photos;
    for (const PhotoRef& photo : {cover.cover.frontImage, cover.cover.backImage})
        if (photo)
            photos.push_back(photo);
    return photos;
}

QString duplicateQuestion(const QString& firstLine, const QList<PhotoRef>& duplicates)
{
    QStringList names;
    for (const PhotoRef& photo : duplicates)
        names << QString::fromStdString(photo->name);
    return firstLine + QLatin1Char('\n') + names.join(QStringLiteral(", "))
        + QStringLiteral("\n\nDo you want to add them anyway?\n(Click Cancel to add only the ones that aren't duplicates)");
}

// The cover with the photos placed: one goes to the back when the front has a photo, else to the
// front; two or more fill the front, then the back. Rotations and flips stay.
Spread coverWithPhotos(const Spread& spread, const QList<PhotoRef>& photos)
{
    Spread changed = spread;
    CoverFields& cover = changed.cover;
    const auto toBack = [&cover](const PhotoRef& photo) {
        cover.backImage = photo;
        cover.backCrop = Point{};
        cover.backScale = 1.0;
        cover.backMode = "photo";
        cover.spineMode = "front";
    };
    const auto toFront = [&cover](const PhotoRef& photo) {
        cover.frontImage = photo;
        cover.frontCrop = Point{};
        cover.frontScale = 1.0;
    };
    if (photos.size() == 1) {
        if (cover.frontImage)
            toBack(photos.front());
        else
            toFront(photos.front());
    } else {
        toFront(photos.at(0));
        toBack(photos.at(1));
    }
    return changed;
}

} // namespace

QFuture<void> DesignerSession::arrangeWithSelection()
{
    const SpreadRef spread = activeSpread();
    if (!hasAlbum() || !spread || poolSelection_.isEmpty())
        return sessionfutures::ready();
    const bool onCover = spread->isCover();
    const std::vector<PhotoRef> placed = onCover ? coverPhotos(*spread) : framePhotos(*spread);
    const QList<PhotoRef> selection = poolSelection_;
    QList<PhotoRef> duplicates;
    QList<PhotoRef> fresh;
    for (const PhotoRef& photo : selection)
        (isAlreadyPlaced(*photo, placed) ? duplicates : fresh).append(photo);

    QPointer<DesignerSession> self(this);
    const auto place = [self, spread, onCover](const QList<PhotoRef>& photos) -> QFuture<void> {
        // The answer may come after the album or the current spread changed.
        if (!self || !self->hasAlbum() || self->activeSpread() != spread)
            return sessionfutures::ready();
        if (photos.isEmpty()) {
            self->setPoolSelection({});
            return sessionfutures::ready();
        }
        if (onCover) {
            self->changeActiveSpread([&photos](const Spread& cover) -> std::optional<Spread> {
                return cover.isCover() ? std::optional<Spread>(coverWithPhotos(cover, photos)) : std::nullopt;
            });
            self->setPoolSelection({});
            return sessionfutures::ready();
        }
        std::vector<PhotoRef> arranged = framePhotos(*spread);
        arranged.insert(arranged.end(), photos.begin(), photos.end());
        QFuture<void> layout = self->arrangeSpread(arranged);
        self->setPoolSelection({});
        return layout;
    };
    if (duplicates.isEmpty())
        return place(selection);

    ConfirmOptions options;
    options.title = QStringLiteral("Duplicate photos");
    options.confirmLabel = QStringLiteral("Add anyway");
    const QString firstLine = onCover ? QStringLiteral("The following photo(s) are already placed on the cover:")
                                      : QStringLiteral("The following photo(s) are already placed on this spread:");
    return askConfirm(duplicateQuestion(firstLine, duplicates), options)
        .then(this, [place, selection, fresh](bool addAnyway) { return place(addAnyway ? selection : fresh); })
        .unwrap();
}

} // namespace quillory
