#pragma once
// The spread strip along the bottom of the designer screen: every item of the spread list
// (the cover first) as a small picture, the active spread highlighted, the operations on the
// list (add a spread or the cover, move, duplicate, delete, reorder by dragging), its own
// height (dragged at the top edge) and picture size, both kept in the preferences.

#include "ui/strip/StripHover.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace quillory {

struct ScreenServices;
class DesignerSession;
class Preferences;
class SpreadItemControls;
class SpreadItemDelegate;
class SpreadListModel;
class SpreadPictureCache;
class SpreadStripView;
class StripResizeHandle;

class SpreadStrip : public QWidget {
    Q_OBJECT
public:
    explicit SpreadStrip(ScreenServices& services, QWidget* parent = nullptr);
    ~SpreadStrip() override;

    int stripHeight() const { return height_; }
    int sizeLevel() const { return level_; }
    int pictureHeight() const;
    // Limited to 90 … 300; not stored (the drag stores on release).
    void setStripHeight(int height);
    // 1 … 4; stored.
    void setSizeLevel(int level);

    SpreadListModel* model() const { return model_; }
    SpreadStripView* view() const { return view_; }
    SpreadPictureCache* pictures() const { return pictures_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTitleSection();
    QWidget* buildAddButtons();
    void followAlbum();
    void followSpreads();
    void followActive();
    void applyTheme();
    void applySizes();
    void updateControls();
    // After the items moved or changed beneath the pointer.
    void followItemsUnderPointer();
    std::string spreadIdAt(int row) const;

    DesignerSession& session_;
    Preferences& preferences_;
    int height_ = 0;
    int level_ = 0;
    StripHover hover_;
    // The buttons follow the active item only while the keyboard brought the focus to the strip.
    bool keyboardFocus_ = false;
    bool syncing_ = false;

    SpreadPictureCache* pictures_ = nullptr;
    SpreadListModel* model_ = nullptr;
    SpreadItemDelegate* delegate_ = nullptr;
    SpreadStripView* view_ = nullptr;
    SpreadItemControls* controls_ = nullptr;
    StripResizeHandle* handle_ = nullptr;
    QLabel* titleIcon_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* sizeControl_ = nullptr;
    QLabel* sizeIcon_ = nullptr;
    QSlider* slider_ = nullptr;
    QWidget* addButtons_ = nullptr;
    QPushButton* addCover_ = nullptr;
    QPushButton* addSpread_ = nullptr;
};

} // namespace quillory
