#pragma once
// The cover sheet as it prints, drawn by the renderer at screen resolution off the GUI
// thread. Asking while a drawing runs keeps only the newest request, drawn when the running
// one is done, so a burst of changes costs at most two drawings.

#include "document/Album.h"
#include "output/RenderPictures.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <optional>

namespace quillory {

class CoverPreview : public QObject {
    Q_OBJECT
public:
    struct Request {
        SpreadRef cover;
        AlbumSettings settings;
        RenderPictures pictures; // the photos' screen pictures, by the photo they show
        double dpi = 30;
    };

    explicit CoverPreview(QObject* parent = nullptr);
    ~CoverPreview() override;

    void render(Request request);
    // The newest finished drawing; null before the first.
    const QImage& sheet() const { return sheet_; }
    // The cover the newest finished drawing shows.
    const SpreadRef& sheetCover() const { return sheetCover_; }
    bool busy() const { return running_; }

Q_SIGNALS:
    void rendered();

private:
    void start(Request request);

    QThreadPool pool_;
    bool running_ = false;
    std::optional<Request> next_;
    QImage sheet_;
    SpreadRef sheetCover_;
};

} // namespace quillory
