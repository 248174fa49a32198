/*
 * Builds the smallest inputs the layout tests need, leaving fields that are not set here at their
 * defaults.
 */
#pragma once
// Photos and album options shared by the layout engine's tests.

#include "document/Album.h"
#include "document/AlbumSize.h"
#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"

#include <memory>
#include <string>
#include <vector>

namespace quillory::testing {

// Keeps the order of the ratios, so a photo's index in a layout is its index here; no separate
// layout aspect is given.
inline std::vector<LayoutPhoto> photosWithRatios(const std::vector<double>& ratios)
{
    std::vector<LayoutPhoto> photos;
    for (double ratio : ratios)
        photos.push_back({ratio, false, std::nullopt});
    return photos;
}

inline constexpr PageInches kSquarePage{10, 10};

inline PhotoRef photoWithAspect(double aspect)
{
    auto photo = std::make_shared<PoolPhoto>();
    photo->aspectRatio = aspect;
    return photo;
}

// Without a photo the frame stays empty. Frames share the default id, so pass ids where a test
// must tell them apart.
inline SlotRef frameAt(double x, double y, double w, double h, PhotoRef photo = nullptr, std::string id = "l-0.1")
{
    auto frame = std::make_shared<Slot>();
    frame->id = std::move(id);
    frame->x = x;
    frame->y = y;
    frame->w = w;
    frame->h = h;
    frame->image = std::move(photo);
    return frame;
}

// A 12x8 album with margin 10 and gap 5.
inline LayoutOptions albumOptions()
{
    AlbumSettings settings;
    settings.size = "12x8";
    settings.margin = 10;
    settings.gap = 5;
    return layoutOptions(settings);
}

} // namespace quillory::testing
