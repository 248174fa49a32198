#include "output/SpreadRenderer.h"

#include "output/CoverRenderer.h"
#include "output/CssColor.h"
#include "output/NumberBadge.h"
#include "output/PhotoPainter.h"
#include "output/SpreadPlacements.h"

#include <QPainter>

namespace quillory {

namespace {

const QColor kEmptyFrameOutline(0xdd, 0xdd, 0xdd);

void drawOrdinarySpread(QPainter& painter, QSize canvas, const Spread& spread, const AlbumSettings& settings,
                        const RenderOptions& options, const RenderPictures& pictures)
{
    const double half = canvas.width() / 2.0;
    // The left colour under the whole canvas first, so the pixels the crease runs through
    // blend the two pages instead of showing what lay beneath.
    painter.fillRect(QRectF(0, 0, canvas.width(), canvas.height()), cssColorOr(spread.bgLeftOr(), Qt::white));
    painter.fillRect(QRectF(half, 0, half, canvas.height()), cssColorOr(spread.bgRightOr(), Qt::white));

    const double k = canvas.width() / 800.0;
    const double cornerRadius = settings.cornerRadiusOr();
    int counter = 0;
    for (const bool right : {false, true}) {
        for (const SlotRef& frame : spread.page(right)) {
            const QRectF rect = framePixelRect(*frame, right, canvas);
            if (!(rect.width() > 0) || !(rect.height() > 0))
                continue;
            if (!frame->image) {
                QPen outline(kEmptyFrameOutline, 2);
                outline.setJoinStyle(Qt::MiterJoin);
                painter.save();
                painter.setPen(outline);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
                painter.restore();
                continue;
            }
            ++counter;
            if (const RenderPicture* picture = pictures.find(*frame->image))
                drawPhoto(painter, picture->picture, framePhotoPlacement(*frame, rect, k, picture->aspect()),
                          frameClip(rect, cornerRadius, k));
            if (options.numbers)
                drawNumberBadge(painter, counter, rect.topLeft(), canvas.height());
        }
    }
}

} // namespace

QImage renderSpread(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                    const RenderPictures& pictures)
{
    const QSize size = canvasPixelSize(spread, settings, options.dpi);
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (spread.isCover())
        drawCover(painter, size, spread.cover, settings, options, pictures);
    else
        drawOrdinarySpread(painter, size, spread, settings, options, pictures);
    painter.end();
    return canvas;
}

} // namespace quillory
