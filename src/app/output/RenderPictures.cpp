/*
 * Both inserts and lookups here go through the photo's image key, so photos that show the same
 * picture share one decoded entry.
 */
#include "output/RenderPictures.h"

#include "output/RenderImageTable.h"

namespace quillory {

const RenderPicture* RenderPictures::find(const PoolPhoto& photo) const
{
    const std::string key = renderImageKey(photo);
    if (key.empty())
        return nullptr;
    const auto found = pictures_.find(key);
    return found == pictures_.end() ? nullptr : &found->second;
}

void RenderPictures::insert(const PoolPhoto& photo, const QImage& picture)
{
    const std::string key = renderImageKey(photo);
    // Null pictures are not stored, so an entry made here has a height above zero for aspect() to
    // divide by.
    if (!key.empty() && !picture.isNull())
        pictures_[key] = RenderPicture{picture, picture.size()};
}

std::optional<double> RenderPictures::aspectOf(const PoolPhoto& photo) const
{
    const RenderPicture* found = find(photo);
    if (!found)
        return std::nullopt;
    return found->aspect();
}

} // namespace quillory
