#pragma once
// The rows of a picture as a band of an output canvas needs them: a band asks for the rows
// it draws from, uses them, and says when it is done. A whole picture held in memory answers
// at once; a streamed one (PictureStream) waits for its decoder and keeps only a window.

#include <QImage>
#include <QSize>

namespace quillory {

class PictureRows {
public:
    virtual ~PictureRows() = default;
    // The whole picture's size.
    virtual QSize size() const = 0;
    // The columns held: a picture seen only in part may keep only the columns that show,
    // from this one on (the rows' images are as wide as what is held).
    virtual int firstColumn() const { return 0; }
    // Rows [first, last) as an image whose row 0 is picture row `first` and whose column 0
    // is firstColumn(), valid until done(). Null when they cannot be had (the picture failed
    // to decode that far).
    virtual QImage rows(int first, int last) = 0;
    virtual void done() {}
    // Rows above `row` are no longer needed.
    virtual void release(int /*row*/) {}
};

// A picture held whole.
class WholePicture final : public PictureRows {
public:
    explicit WholePicture(QImage picture)
        : picture_(std::move(picture))
    {
    }
    QSize size() const override { return picture_.size(); }
    QImage rows(int first, int last) override
    {
        if (picture_.isNull() || first < 0 || last > picture_.height() || first >= last)
            return {};
        // A view of the rows, without copying them.
        return QImage(picture_.constScanLine(first), picture_.width(), last - first, picture_.bytesPerLine(), picture_.format());
    }

private:
    QImage picture_;
};

} // namespace quillory
