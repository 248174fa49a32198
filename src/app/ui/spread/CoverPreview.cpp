#include "ui/spread/CoverPreview.h"

#include "output/BundledFonts.h"
#include "output/SpreadRenderer.h"

#include <QPointer>
#include <QtConcurrent>

namespace quillory {

namespace {

// The same grain on every drawing, so the back does not shimmer as the cover is edited.
constexpr std::uint32_t kScreenGrainSeed = 0x51ee7;

} // namespace

CoverPreview::CoverPreview(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(1);
}

CoverPreview::~CoverPreview()
{
    pool_.clear();
    pool_.waitForDone();
}

void CoverPreview::render(Request request)
{
    if (!request.cover || !request.cover->isCover())
        return;
    if (running_) {
        next_ = std::move(request);
        return;
    }
    start(std::move(request));
}

void CoverPreview::start(Request request)
{
    // The typefaces are registered on the GUI thread, once per run.
    bundledfonts::load();
    running_ = true;
    QPointer<CoverPreview> self(this);
    const SpreadRef cover = request.cover;
    QtConcurrent::run(&pool_, [request = std::move(request)] {
        RenderOptions options;
        options.dpi = request.dpi;
        options.grainSeed = kScreenGrainSeed;
        return renderSpread(*request.cover, request.settings, options, request.pictures);
    }).then(this, [self, cover](QImage sheet) {
        if (!self)
            return;
        self->running_ = false;
        if (!sheet.isNull()) {
            self->sheet_ = std::move(sheet);
            self->sheetCover_ = cover;
        }
        if (self->next_) {
            Request next = std::move(*self->next_);
            self->next_.reset();
            self->start(std::move(next));
        }
        Q_EMIT self->rendered();
    });
}

} // namespace quillory
