/*
 * Holds the photos and the style tab that proposals are made for, and computes the proposals only
 * when they are asked for. Opening the picker or changing the tab just stores the new state;
 * candidates() compares it and the album settings with the inputs of the last result and computes
 * again on a difference. A photo list being present is what marks the picker as open, so closing
 * drops the list instead of emptying it.
 */
#include "session/LayoutPicker.h"

#include "layout/EditorialLayouts.h"
#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"

namespace quillory {

QString layoutStyleKey(LayoutStyle style)
{
    return style == LayoutStyle::Edge ? QStringLiteral("edge") : QStringLiteral("editorial");
}

QString layoutStyleLabel(LayoutStyle style)
{
    return style == LayoutStyle::Edge ? QStringLiteral("Edge to Edge") : QStringLiteral("Editorial");
}

const std::vector<PhotoRef>& LayoutPicker::photos() const
{
    // The result is a reference, so the closed state needs an empty list that outlives the call.
    static const std::vector<PhotoRef> none;
    return photos_ ? *photos_ : none;
}

void LayoutPicker::open(std::string spreadId, std::vector<PhotoRef> photos)
{
    spreadId_ = std::move(spreadId);
    photos_ = std::move(photos);
    style_ = LayoutStyle::Edge;
}

void LayoutPicker::close()
{
    spreadId_.clear();
    photos_.reset();
    computed_.reset();
}

const std::vector<LayoutCandidate>& LayoutPicker::candidates(const AlbumSettings& settings) const
{
    static const std::vector<LayoutCandidate> none;
    if (!photos_)
        return none;
    const bool current = computed_ && computed_->style == style_ && computed_->photos == *photos_
                         && computed_->size == settings.size && computed_->margin == settings.margin
                         && computed_->gap == settings.gap;
    if (!current) {
        const std::vector<LayoutPhoto> shapes = layoutPhotosOf(*photos_);
        const LayoutOptions options = layoutOptions(settings);
        // The inputs are stored beside their result for the next comparison. The assignment
        // replaces the earlier candidates, so a reference to one of them must not be kept across a
        // call that may compute again.
        computed_ = Computed{
            style_,        *photos_,
            settings.size, settings.margin,
            settings.gap,  style_ == LayoutStyle::Edge ? smartSpreadLayouts(shapes, options) : editorialLayouts(shapes, options)};
    }
    return computed_->candidates;
}

QString LayoutPicker::heading(bool busy)
{
    return busy ? QStringLiteral("Arranging photos...") : QStringLiteral("Smart Spread Layouts");
}

QString LayoutPicker::candidateTitle(const LayoutCandidate& candidate, int index)
{
    if (candidate.name)
        return QString::fromStdString(*candidate.name);
    return QStringLiteral("Smart Layout %1").arg(index + 1);
}

} // namespace quillory
