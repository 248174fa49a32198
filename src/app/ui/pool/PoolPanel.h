#pragma once
// The photo pool panel on the left of the designer screen: the pool's thumbnails with the
// controls to import photographs (button or files dropped on the panel), select them, place the
// selection on the current spread, drag photos onto spreads, open a photo in the quick look and
// delete one, the selected or all photos. Its width and column count are stored preferences.

#include "ui/ScreenServices.h"

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace quillory {

class PoolCardDelegate;
class PoolMasonryView;
class PoolPhotoModel;
class PoolResizeHandle;

class PoolPanel : public QFrame {
    Q_OBJECT
public:
    // Below these widths the header says "Pool", the usage line goes, and buttons get shorter.
    static constexpr int kShortTitleBelow = 240;
    static constexpr int kUsageLineFrom = 230;
    static constexpr int kCompactButtonsBelow = 320;

    explicit PoolPanel(ScreenServices& services, QWidget* parent = nullptr);
    ~PoolPanel() override;

    PoolPhotoModel& model() { return *model_; }
    PoolMasonryView& thumbnails() { return *view_; }
    // The panel's width: the stored "poolWidth", then as the edge is dragged.
    int panelWidth() const { return panelWidth_; }
    void setPanelWidth(int width);

Q_SIGNALS:
    void panelWidthChanged(int width);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void buildImport();
    void buildSizeControl();
    void buildSelectionBar();
    void buildBody();
    void applyTheme();
    void refreshPool();
    void refreshSelection();
    void refreshImport();
    void refreshWidthTexts();
    void importPhotographs();
    void clickCard(int row);
    void startCardDrag(int row);
    bool onCover() const;
    void setDropOverlayShown(bool shown);

    ScreenServices& services_;
    PoolPhotoModel* model_ = nullptr;
    PoolCardDelegate* delegate_ = nullptr;
    PoolMasonryView* view_ = nullptr;
    int panelWidth_ = 0;

    QLabel* title_ = nullptr;
    QLabel* usageLine_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QPushButton* import_ = nullptr;
    QProgressBar* importProgress_ = nullptr;
    QWidget* sizeRow_ = nullptr;
    QSlider* size_ = nullptr;
    // The selection bar's place, kept while the pool has photos so that the thumbnails below
    // never move when a selection starts or ends; without a selection it holds a hint.
    QStackedWidget* selectionSlot_ = nullptr;
    QFrame* selectionHint_ = nullptr;
    QFrame* selectionBar_ = nullptr;
    QLabel* selectionCount_ = nullptr;
    QToolButton* clearSelection_ = nullptr;
    QPushButton* addToSpread_ = nullptr;
    QPushButton* deleteSelected_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* dropOverlay_ = nullptr;
    PoolResizeHandle* resizeHandle_ = nullptr;
};

} // namespace quillory
