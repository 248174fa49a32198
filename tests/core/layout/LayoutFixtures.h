#pragma once
// Photos and album options shared by the layout engine's tests.

#include "document/Album.h"
#include "document/AlbumSize.h"
#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"

#include <memory>
#include <vector>

namespace quillory::testing {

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
