#pragma once
// The quick-look preview: one photo as large as the window allows, its name below it and a
// close button. A press beside the picture closes it; so do Escape and Space (the window's
// key handler).

#include "ui/designer/WindowOverlay.h"

#include "document/Album.h"

#include <QImage>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace quillory {

struct ScreenServices;

class QuickLookOverlay : public WindowOverlay {
    Q_OBJECT
public:
    QuickLookOverlay(ScreenServices& services, QWidget* host);

    // Where the picture is drawn, in the overlay's coordinates (empty without a picture).
    QRect pictureRect() const;
    const QImage& picture() const { return picture_; }

protected:
    void scrimPressed() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void refreshPicture();
    void placeControls();

    ScreenServices& services_;
    PhotoRef photo_;
    QImage picture_;
    QPixmap scaled_; // the picture at its drawn size, made once per size
    QLabel* name_;
    QPushButton* close_;
    QWidget* pictureArea_;
};

} // namespace quillory
