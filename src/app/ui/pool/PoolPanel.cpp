/*
 * Builds the side panel around the photo view: title and usage counts, import button with
 * progress, size slider, selection bar, and the cards or an empty notice. User actions go to the
 * session, the import service or the preferences, and the session's change signals come back to
 * the refresh methods, which read the session anew and set the widgets. Click handlers therefore
 * leave the texts alone. The constructor fixes the order: model and delegate, the layout, the
 * builders that append to it, and the first refresh once the widgets exist. Texts also depend on
 * the panel width, which the resize handle changes.
 */
#include "ui/pool/PoolPanel.h"

#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/DesignerViewState.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/common/DroppedFiles.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolCardDelegate.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPhotoModel.h"
#include "ui/pool/PoolPreferences.h"
#include "ui/pool/PoolResizeHandle.h"
#include "ui/pool/PoolSelectionRules.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

constexpr int kIconSize = 16;

// An empty title means the visible text is enough: it becomes the accessible name and no tooltip
// is set. A title matters for buttons whose text refreshWidthTexts() blanks in a narrow panel,
// since the accessible name then still says what they do.
QPushButton* makeButton(const QString& objectName, const QString& text, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title.isEmpty() ? text : title);
    if (!title.isEmpty())
        button->setToolTip(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

bool carriesFiles(const QMimeData* data)
{
    return data && data->hasUrls();
}

} // namespace

// The builders append to the panel's layout, so their call order is the order from top to bottom,
// and each needs the layout installed first. The model comes before the delegate that is built on
// it, and both before buildBody(), which hands them to the view.
PoolPanel::PoolPanel(ScreenServices& services, QWidget* parent)
    : QFrame(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("poolPanel"));
    setAccessibleName(QStringLiteral("Photo Pool"));
    setAcceptDrops(true);
    // Drops of files from the desktop are taken by this panel.
    setProperty("data-drop-import", true);

    model_ = new PoolPhotoModel(services_.session, services_.images, this);
    delegate_ = new PoolCardDelegate(*model_, services_.images, services_.session.theme(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->setSpacing(8);
    buildHeader();
    buildImport();
    buildSizeControl();
    buildSelectionBar();
    buildBody();

    // The overlay and the resize handle stay out of the layout because they lie over the other
    // widgets; resizeEvent() places them.
    dropOverlay_ = makeLabel(QStringLiteral("poolDropOverlay"), QStringLiteral("Drop photos to add"), this);
    dropOverlay_->setAlignment(Qt::AlignCenter);
    dropOverlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropOverlay_->hide();

    resizeHandle_ = new PoolResizeHandle(this);
    connect(resizeHandle_, &PoolResizeHandle::widthDragged, this, &PoolPanel::setPanelWidth);
    // While the handle is dragged only the width changes; the preference is written once, on
    // release.
    connect(resizeHandle_, &PoolResizeHandle::widthReleased, this, [this](int width) {
        setPanelWidth(width);
        poolprefs::storeWidth(services_.preferences, width);
    });

    DesignerSession& session = services_.session;
    connect(&session, &DesignerSession::photosChanged, this, &PoolPanel::refreshPool);
    connect(&session, &DesignerSession::albumOpenChanged, this, &PoolPanel::refreshPool);
    // Placing a photo in a spread or taking it out changes the usage counts, so spread changes
    // refresh the pool too.
    connect(&session, &DesignerSession::spreadsChanged, this, &PoolPanel::refreshPool);
    connect(&session, &DesignerSession::poolSelectionChanged, this, &PoolPanel::refreshSelection);
    connect(&session, &DesignerSession::importProgressChanged, this, &PoolPanel::refreshImport);
    connect(&session, &DesignerSession::themeChanged, this, &PoolPanel::applyTheme);

    setPanelWidth(poolprefs::width(services_.preferences));
    applyTheme();
    refreshPool();
    refreshSelection();
    refreshImport();
}

PoolPanel::~PoolPanel() = default;

void PoolPanel::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    title_ = makeLabel(QStringLiteral("poolTitle"), QString(), this);
    header->addWidget(title_, 1);

    selectAll_ =
        makeButton(QStringLiteral("poolSelectAll"), QStringLiteral("Select All"), QStringLiteral("Select All Photos"), this);
    deleteAll_ =
        makeButton(QStringLiteral("poolDeleteAll"), QStringLiteral("Delete All"), QStringLiteral("Delete All Photos"), this);
    for (QPushButton* button : {selectAll_, deleteAll_}) {
        button->setProperty("variant", QStringLiteral("ghost"));
        header->addWidget(button);
    }
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        const PhotoList& pool = services_.session.photos();
        services_.session.setPoolSelection(QList<PhotoRef>(pool.begin(), pool.end()));
    });
    connect(deleteAll_, &QPushButton::clicked, this, [this] { services_.session.deleteAllPhotos(); });
    usageLine_ = makeLabel(QStringLiteral("poolUsage"), QString(), this);
    usageLine_->setProperty("role", QStringLiteral("muted"));
    // The usage line sits right under the title it belongs to.
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(0);
    titleBlock->addLayout(header);
    titleBlock->addWidget(usageLine_);
    // The cast holds because the constructor installs a QVBoxLayout before any builder runs; the
    // other builders rely on the same.
    static_cast<QVBoxLayout*>(layout())->addLayout(titleBlock);
}

// The bar counts in percent and has no text of its own, as refreshImport() writes the numbers on
// the button. That method also decides when the bar is visible.
void PoolPanel::buildImport()
{
    import_ = makeButton(QStringLiteral("poolImport"), QStringLiteral("Import Photographs"), QString(), this);
    import_->setAccessibleName(QStringLiteral("Import Photographs"));
    import_->setProperty("variant", QStringLiteral("primary"));
    importProgress_ = new QProgressBar(this);
    importProgress_->setObjectName(QStringLiteral("poolImportProgress"));
    importProgress_->setAccessibleName(QStringLiteral("Import progress"));
    importProgress_->setRange(0, 100);
    importProgress_->setTextVisible(false);
    importProgress_->setFixedHeight(4);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(import_);
    column->addWidget(importProgress_);
    // Without the host's photo machinery there is nothing to import with.
    import_->setVisible(services_.photos != nullptr);
    connect(import_, &QPushButton::clicked, this, &PoolPanel::importPhotographs);
}

// The slider runs opposite to the column count, so moving it right gives fewer and larger cards.
// buildBody() sets its value and connects it, since the view has to exist first.
void PoolPanel::buildSizeControl()
{
    sizeRow_ = new QWidget(this);
    sizeRow_->setObjectName(QStringLiteral("poolSizeRow"));
    auto* row = new QHBoxLayout(sizeRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = makeLabel(QStringLiteral("poolSizeLabel"), QStringLiteral("Size"), sizeRow_);
    label->setProperty("role", QStringLiteral("secondary"));
    size_ = new QSlider(Qt::Horizontal, sizeRow_);
    size_->setObjectName(QStringLiteral("poolSize"));
    size_->setAccessibleName(QStringLiteral("Thumbnail size"));
    size_->setToolTip(QStringLiteral("Thumbnail size"));
    size_->setRange(1, 4);
    size_->setPageStep(1);
    size_->setTickPosition(QSlider::NoTicks);
    label->setBuddy(size_);
    row->addWidget(label);
    row->addWidget(size_, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(sizeRow_);
}

// Hint and bar are two pages of one stack, whose size hint covers both, so the cards below don't
// jump when a first photo is selected. The buttons only call the session; refreshSelection()
// switches the page when the selection signal arrives.
void PoolPanel::buildSelectionBar()
{
    selectionSlot_ = new QStackedWidget(this);
    selectionSlot_->setObjectName(QStringLiteral("poolSelectionSlot"));
    selectionSlot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    selectionHint_ = new QFrame(selectionSlot_);
    selectionHint_->setObjectName(QStringLiteral("poolSelectionHint"));
    auto* hintRow = new QHBoxLayout(selectionHint_);
    hintRow->setContentsMargins(8, 4, 4, 4);
    auto* hint =
        makeLabel(QStringLiteral("poolSelectionHintText"), QStringLiteral("Click photos to select them"), selectionHint_);
    hint->setProperty("role", QStringLiteral("muted"));
    hintRow->addWidget(hint, 1);

    selectionBar_ = new QFrame(selectionSlot_);
    selectionBar_->setObjectName(QStringLiteral("poolSelectionBar"));
    auto* row = new QHBoxLayout(selectionBar_);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    selectionCount_ = makeLabel(QStringLiteral("poolSelectionCount"), QString(), selectionBar_);
    clearSelection_ = new QToolButton(selectionBar_);
    clearSelection_->setObjectName(QStringLiteral("poolClearSelection"));
    clearSelection_->setAccessibleName(QStringLiteral("Clear selection"));
    clearSelection_->setToolTip(QStringLiteral("Clear selection"));
    clearSelection_->setCursor(Qt::PointingHandCursor);
    clearSelection_->setAutoRaise(true);
    addToSpread_ = makeButton(QStringLiteral("poolAddToSpread"), QStringLiteral("Add to spread"), QString(), selectionBar_);
    addToSpread_->setAccessibleName(QStringLiteral("Add to spread"));
    addToSpread_->setProperty("variant", QStringLiteral("primary"));
    deleteSelected_ = makeButton(QStringLiteral("poolDeleteSelected"), QStringLiteral("Delete"),
                                 QStringLiteral("Delete selected photos (Del)"), selectionBar_);
    row->addWidget(selectionCount_, 1);
    row->addWidget(clearSelection_);
    row->addWidget(addToSpread_);
    row->addWidget(deleteSelected_);
    connect(clearSelection_, &QToolButton::clicked, this, [this] { services_.session.setPoolSelection({}); });
    connect(addToSpread_, &QPushButton::clicked, this, [this] { services_.session.arrangeWithSelection(); });
    connect(deleteSelected_, &QPushButton::clicked, this, [this] { services_.session.deleteSelectedPhotos(); });
    selectionSlot_->addWidget(selectionHint_);
    selectionSlot_->addWidget(selectionBar_);
    static_cast<QVBoxLayout*>(layout())->addWidget(selectionSlot_);
}

void PoolPanel::buildBody()
{
    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("poolBody"));

    auto* empty = new QWidget(body_);
    empty->setObjectName(QStringLiteral("poolEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(8, 32, 8, 32);
    emptyColumn->setSpacing(4);
    auto* emptyIcon = makeLabel(QStringLiteral("poolEmptyIcon"), QString(), empty);
    emptyIcon->setAlignment(Qt::AlignCenter);
    auto* emptyTitle = makeLabel(QStringLiteral("poolEmptyTitle"), QStringLiteral("No photographs imported"), empty);
    auto* emptyHint =
        makeLabel(QStringLiteral("poolEmptyHint"), QStringLiteral("Click above to import pictures from your computer"), empty);
    emptyHint->setProperty("role", QStringLiteral("muted"));
    for (QLabel* label : {emptyTitle, emptyHint}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    emptyColumn->addWidget(emptyIcon);
    emptyColumn->addSpacing(8);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);

    view_ = new PoolMasonryView(body_);
    view_->setItemDelegate(delegate_);
    view_->setPoolModel(model_);
    connect(view_, &PoolMasonryView::cardClicked, this, &PoolPanel::clickCard);
    connect(view_, &PoolMasonryView::dragStarted, this, &PoolPanel::startCardDrag);
    connect(view_, &PoolMasonryView::removeClicked, this, [this](int row) {
        if (const PhotoRef photo = model_->photoAt(row))
            services_.session.deletePhoto(photo->id);
    });
    connect(view_, &PoolMasonryView::quickLookRequested, this, [this](int row) {
        if (const PhotoRef photo = model_->photoAt(row))
            services_.view.setQuickLookPhoto(photo);
    });
    connect(view_, &PoolMasonryView::deleteSelectedRequested, this, [this] { services_.session.deleteSelectedPhotos(); });

    // refreshPool() picks the page by index, so the empty notice must be added first as page 0 and
    // the view second as page 1.
    body_->addWidget(empty);
    body_->addWidget(view_);
    // The thumbnails reach the panel's edges; the rest keeps the panel's margins.
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);

    const int columns = poolprefs::columns(services_.preferences);
    view_->setColumns(columns);
    // Sizes 1 to 4 map to 4 to 1 columns: 2 columns put the slider at 3. The value is set before
    // the connection is made, so restoring the preference does not write it back.
    size_->setValue(5 - columns);
    connect(size_, &QSlider::valueChanged, this, [this](int value) {
        const int columns = 5 - value;
        view_->setColumns(columns);
        poolprefs::storeColumns(services_.preferences, columns);
    });
}

// Icons are drawn in a fixed colour, so a theme change has to make them anew. The constructor
// calls this too, once the delegate, the view and the handle exist.
void PoolPanel::applyTheme()
{
    const ThemeName theme = services_.session.theme();
    delegate_->setTheme(theme);
    // The label's background is the accent colour, and its text takes the dark theme's primary
    // text colour whatever theme is set; the import icon does the same.
    view_->setDragLabelColors(theme::color(theme, PaletteRole::Accent), theme::color(ThemeName::Dark, PaletteRole::TextPrimary));
    resizeHandle_->setLineColor(theme::color(theme, PaletteRole::Accent));
    const QColor secondary = theme::color(theme, PaletteRole::TextSecondary);
    selectAll_->setIcon(icons::icon(QStringLiteral("check-check"), secondary, kIconSize));
    deleteAll_->setIcon(icons::icon(QStringLiteral("trash-2"), secondary, kIconSize));
    clearSelection_->setIcon(icons::icon(QStringLiteral("x"), secondary, kIconSize));
    deleteSelected_->setIcon(icons::icon(QStringLiteral("trash-2"), secondary, kIconSize));
    import_->setIcon(
        icons::icon(QStringLiteral("image-plus"), theme::color(ThemeName::Dark, PaletteRole::TextPrimary), kIconSize));
    // The icon label has no member of its own, so it is looked up by object name; renaming it in
    // buildBody() alone would leave it blank.
    if (auto* emptyIcon = findChild<QLabel*>(QStringLiteral("poolEmptyIcon")))
        emptyIcon->setPixmap(icons::pixmap(QStringLiteral("images"), theme::color(theme, PaletteRole::TextMuted), 40));
    // New delegate colours cause no model signal, so the cards need an explicit repaint.
    view_->viewport()->update();
}

// Clamping comes before the comparison, so dragging on past a limit changes nothing and emits
// nothing. panelWidth_ is set before refreshWidthTexts(), which reads it.
void PoolPanel::setPanelWidth(int width)
{
    width = std::clamp(width, poolprefs::kMinWidth, poolprefs::kMaxWidth);
    if (width == panelWidth_)
        return;
    panelWidth_ = width;
    setFixedWidth(width);
    refreshWidthTexts();
    Q_EMIT panelWidthChanged(width);
}

// The handle takes a strip at the right edge over the full height and is raised so that it gets
// the pointer before the widgets under it. The overlay leaves that strip free and keeps a margin
// of 4 pixels all round.
void PoolPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    resizeHandle_->setGeometry(width() - PoolResizeHandle::kWidth, 0, PoolResizeHandle::kWidth, height());
    resizeHandle_->raise();
    dropOverlay_->setGeometry(rect().adjusted(4, 4, -4 - PoolResizeHandle::kWidth, -4));
    refreshWidthTexts();
}

// Fits the texts to the panel width and fills in the counts, so it has to run when either changes.
// With 10 photos of which 4 are used, the title ends in (10) and the usage line reads 4 in spreads
// and 6 remaining. The usage line needs both a photo and enough width.
void PoolPanel::refreshWidthTexts()
{
    const int width = panelWidth_;
    const qsizetype count = qsizetype(services_.session.photos().size());
    title_->setText(QStringLiteral("%1 (%2)")
                        .arg(width < kShortTitleBelow ? QStringLiteral("Pool") : QStringLiteral("Photo Pool"))
                        .arg(count));
    const int used = model_->usedPhotoCount();
    usageLine_->setText(QStringLiteral("%1 in spreads · %2 remaining").arg(used).arg(count - used));
    usageLine_->setVisible(count > 0 && width >= kUsageLineFrom);
    // Without text the header buttons shrink to their icons; addToSpread_ is given no icon and so
    // gets a shorter word.
    const bool compact = width < kCompactButtonsBelow;
    selectAll_->setText(compact ? QString() : QStringLiteral("Select All"));
    deleteAll_->setText(compact ? QString() : QStringLiteral("Delete All"));
    addToSpread_->setText(compact ? QStringLiteral("Add") : QStringLiteral("Add to spread"));
    // The narrowest panels keep the selection bar on one line with an icon-only Delete.
    deleteSelected_->setText(width < kShortTitleBelow ? QString() : QStringLiteral("Delete"));
}

void PoolPanel::refreshPool()
{
    const bool empty = services_.session.photos().empty();
    selectAll_->setVisible(!empty);
    deleteAll_->setVisible(!empty);
    sizeRow_->setVisible(!empty);
    body_->setCurrentIndex(empty ? 0 : 1);
    refreshSelection();
    refreshWidthTexts();
}

void PoolPanel::refreshSelection()
{
    const qsizetype count = services_.session.poolSelection().size();
    selectionSlot_->setCurrentWidget(count > 0 ? static_cast<QWidget*>(selectionBar_) : selectionHint_);
    // The slot stays for as long as there are photos; a selection left over from an empty
    // pool still shows its bar.
    selectionSlot_->setVisible(count > 0 || !services_.session.photos().empty());
    selectionCount_->setText(QStringLiteral("%1 selected").arg(count));
}

// No progress value means no import is running; the bar then goes back to 0 so the next run does
// not begin with an old value. 3 of 8 gives 37.5, shown as 38, and a total of 0 gives 0 instead of
// a division by zero.
void PoolPanel::refreshImport()
{
    const std::optional<ImportProgress> progress = services_.session.importProgress();
    importProgress_->setVisible(progress.has_value());
    if (!progress) {
        import_->setText(QStringLiteral("Import Photographs"));
        importProgress_->setValue(0);
        return;
    }
    import_->setText(QStringLiteral("Importing %1/%2…").arg(progress->done).arg(progress->total));
    importProgress_->setValue(progress->total > 0 ? int(std::lround(double(progress->done) / progress->total * 100.0)) : 0);
}

void PoolPanel::importPhotographs()
{
    // Runs are not queued: the button refuses clicks while one is under way.
    if (!services_.photos || services_.session.isImporting())
        return;
    services_.photos->imports().importPhotographs();
}

bool PoolPanel::onCover() const
{
    const SpreadRef spread = services_.session.activeSpread();
    return spread && spread->isCover();
}

// The new selection is worked out from the current one, the clicked photo and whether the cover is
// active, then set as a whole. A row without a photo is ignored.
void PoolPanel::clickCard(int row)
{
    if (const PhotoRef photo = model_->photoAt(row))
        services_.session.setPoolSelection(poolselection::afterClick(services_.session.poolSelection(), photo, onCover()));
}

// Runs inside the view's startDrag(), after the drag data is built and before the drag loop
// begins, so the selection is set by the time anything is dropped.
void PoolPanel::startCardDrag(int row)
{
    if (const PhotoRef photo = model_->photoAt(row))
        services_.session.setPoolSelection(poolselection::afterDragStart(services_.session.poolSelection(), photo, onCover()));
}

void PoolPanel::setDropOverlayShown(bool shown)
{
    dropOverlay_->setVisible(shown);
    if (shown)
        dropOverlay_->raise();
}

// An enter event left unaccepted means the panel gets no drop, so the overlay appears only for
// drags it takes: those with URLs, and only when the photo services exist.
void PoolPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!carriesFiles(event->mimeData()) || !services_.photos)
        return;
    event->acceptProposedAction();
    setDropOverlayShown(true);
}

void PoolPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesFiles(event->mimeData()) && services_.photos)
        event->acceptProposedAction();
}

void PoolPanel::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropOverlayShown(false);
    QFrame::dragLeaveEvent(event);
}

void PoolPanel::dropEvent(QDropEvent* event)
{
    // Comes before the early returns: a drop is not followed by a leave event, so nothing else
    // would hide the overlay.
    setDropOverlayShown(false);
    if (!carriesFiles(event->mimeData()) || !services_.photos)
        return;
    const QList<PhotoFile> files = droppedFiles(*event->mimeData());
    // URLs that yield no photo file leave the drop unaccepted, and no import starts.
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    services_.photos->imports().importDropped(files);
}

} // namespace quillory
