#pragma once
// The decoded pictures one render draws, by the photo they show (see renderImageKey), each
// with the size of the whole picture it was decoded from: frames are fitted to that
// natural shape, whatever size the decoded copy has.

#include "document/Album.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string>
#include <unordered_map>

namespace quillory {

struct RenderPicture {
    QImage picture;
    QSize natural;
    double aspect() const { return double(natural.width()) / natural.height(); }
};

class RenderPictures {
public:
    const RenderPicture* find(const PoolPhoto& photo) const;
    void insert(const std::string& key, RenderPicture picture) { pictures_[key] = std::move(picture); }
    // A picture drawn from the whole of `picture` (tests and small outputs).
    void insert(const PoolPhoto& photo, const QImage& picture);
    std::optional<double> aspectOf(const PoolPhoto& photo) const;
    std::size_t size() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, RenderPicture> pictures_;
};

} // namespace quillory
