/*
 * Builds the strip of spread pictures and keeps it in step with the session in both directions.
 * Session signals run the follow functions and applyTheme(), which hand album, sizes and theme to
 * the delegate and the picture cache. Clicks, key moves and the add buttons go back to the session
 * through spreadListEdits(), with syncing_ keeping the two directions from feeding each other.
 * Pointer and focus events come in through event filters on the view and its viewport and end up
 * in hover_ and keyboardFocus_, from which updateControls() picks the item whose buttons show.
 */
#include "ui/strip/SpreadStrip.h"

#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/strip/SpreadItemControls.h"
#include "ui/strip/SpreadItemDelegate.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStripView.h"
#include "ui/strip/StripMetrics.h"
#include "ui/strip/StripResizeHandle.h"

#include <QApplication>
#include <QStyleHints>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace quillory {

namespace {

constexpr int kTitleSectionWidth = 148;
constexpr int kSmallIcon = 14;
constexpr int kButtonIcon = 16;

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

SpreadStrip::SpreadStrip(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , session_(services.session)
    , preferences_(services.preferences)
    , hover_(QGuiApplication::styleHints()->mouseDoubleClickDistance())
{
    setObjectName(QStringLiteral("spreadStrip"));
    setAccessibleName(QStringLiteral("Album Spreads"));
    // A subclass of QWidget does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Both values must be in place before buildTitleSection() runs, because it puts level_ on the
    // slider; a level_ still at 0 would leave the slider at its minimum.
    const strip::StripPreferences stored = strip::StripPreferences::load(preferences_);
    height_ = stored.height;
    level_ = stored.level;

    // The delegate takes the cache by reference, so the cache has to exist first.
    pictures_ = new SpreadPictureCache(services.images, this);
    model_ = new SpreadListModel(session_, this);
    delegate_ = new SpreadItemDelegate(*pictures_, this);

    handle_ = new StripResizeHandle(this);
    view_ = new SpreadStripView(this);
    view_->setObjectName(QStringLiteral("stripList"));
    view_->setAccessibleName(QStringLiteral("Album Spreads"));
    view_->setItemDelegate(delegate_);
    view_->setModel(model_);
    // Two filters are needed: pointer events arrive at the viewport, focus and key events at the
    // view itself.
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    controls_ = new SpreadItemControls(session_, view_->viewport(), this);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 2, 8, 4);
    body->setSpacing(8);
    body->addWidget(buildTitleSection());
    body->addWidget(view_, 1);
    // The add buttons stay in reach at the row's end however long the list is.
    body->addWidget(buildAddButtons(), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(handle_);
    column->addLayout(body, 1);

    // Dragging changes the height live, but it is written to the preferences when the handle
    // reports it settled, not at each step of the drag.
    connect(handle_, &StripResizeHandle::heightDragged, this, &SpreadStrip::setStripHeight);
    connect(handle_, &StripResizeHandle::heightSettled, this,
            [this] { preferences_.setValue(strip::kHeightKey, QString::number(height_)); });
    connect(slider_, &QSlider::valueChanged, this, &SpreadStrip::setSizeLevel);

    connect(view_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { session_.spreadListEdits().selectSpread(index.row()); });
    // Catches changes of the current item that come without a click, such as arrow keys. syncing_
    // is set while followActive() moves the current item itself, so that the session's own change
    // is not sent back to it as a new selection.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!syncing_ && current.isValid() && current.row() != session_.activeIndex())
            session_.spreadListEdits().selectSpread(current.row());
    });
    // Scrolling or a new layout moves items without any mouse event, so the view's signal stands
    // in for one.
    connect(view_, &SpreadStripView::itemsMoved, this, &SpreadStrip::followItemsUnderPointer);
    connect(pictures_, &SpreadPictureCache::pictureChanged, model_, &SpreadListModel::refresh);
    // Focus may go to or from the item buttons as well as the view, so the whole application's
    // focus changes are followed.
    connect(qApp, &QApplication::focusChanged, this, &SpreadStrip::updateControls);

    connect(&session_, &DesignerSession::albumOpenChanged, this, &SpreadStrip::followAlbum);
    connect(&session_, &DesignerSession::settingsChanged, this, &SpreadStrip::followAlbum);
    connect(&session_, &DesignerSession::spreadsChanged, this, &SpreadStrip::followSpreads);
    connect(&session_, &DesignerSession::activeIndexChanged, this, &SpreadStrip::followActive);
    connect(&session_, &DesignerSession::themeChanged, this, &SpreadStrip::applyTheme);

    // The signals above report later changes, so the present state is fetched once here, after all
    // the widgets these functions touch have been made.
    applyTheme();
    followAlbum();
    applySizes();
    followSpreads();
}

SpreadStrip::~SpreadStrip() = default;

QWidget* SpreadStrip::buildTitleSection()
{
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("stripTitleSection"));
    section->setFixedWidth(kTitleSectionWidth);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    titleIcon_ = makeLabel(section, QStringLiteral("stripTitleIcon"));
    heading->addWidget(titleIcon_);
    heading->addWidget(makeLabel(section, QStringLiteral("stripTitle"), QStringLiteral("Album Spreads")));
    heading->addStretch(1);
    column->addLayout(heading);

    count_ = makeLabel(section, QStringLiteral("stripCount"));
    column->addWidget(count_);

    sizeControl_ = new QWidget(section);
    sizeControl_->setObjectName(QStringLiteral("stripSizeControl"));
    auto* size = new QHBoxLayout(sizeControl_);
    size->setContentsMargins(0, 0, 0, 0);
    size->setSpacing(4);
    sizeIcon_ = makeLabel(sizeControl_, QStringLiteral("stripSizeIcon"));
    size->addWidget(sizeIcon_);
    size->addWidget(makeLabel(sizeControl_, QStringLiteral("stripSizeLabel"), QStringLiteral("Size")));
    slider_ = new QSlider(Qt::Horizontal, sizeControl_);
    slider_->setObjectName(QStringLiteral("stripSizeSlider"));
    slider_->setRange(strip::kMinLevel, strip::kMaxLevel);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setValue(level_);
    slider_->setToolTip(QStringLiteral("Spread thumbnail size"));
    slider_->setAccessibleName(QStringLiteral("Spread thumbnail size"));
    size->addWidget(slider_, 1);
    column->addWidget(sizeControl_);
    column->addStretch(1);
    return section;
}

QWidget* SpreadStrip::buildAddButtons()
{
    addButtons_ = new QWidget(this);
    addButtons_->setObjectName(QStringLiteral("stripAddButtons"));
    auto* row = new QHBoxLayout(addButtons_);
    // The top margin equals the list's item spacing, so the buttons start level with the pictures.
    row->setContentsMargins(0, SpreadStripView::kSpacing, 0, 0);
    row->setSpacing(SpreadStripView::kSpacing);
    addCover_ = new QPushButton(QStringLiteral("Add Cover"), addButtons_);
    addCover_->setObjectName(QStringLiteral("stripAddCover"));
    addCover_->setToolTip(QStringLiteral("Add a front cover"));
    addCover_->setAccessibleName(QStringLiteral("Add Cover"));
    addSpread_ = new QPushButton(QStringLiteral("Add Spread"), addButtons_);
    addSpread_->setObjectName(QStringLiteral("stripAddSpread"));
    addSpread_->setAccessibleName(QStringLiteral("Add Spread"));
    for (QPushButton* button : {addCover_, addSpread_}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kButtonIcon, kButtonIcon));
        row->addWidget(button);
    }
    connect(addCover_, &QPushButton::clicked, &session_, [this] { session_.spreadListEdits().addCover(); });
    connect(addSpread_, &QPushButton::clicked, &session_, [this] { session_.spreadListEdits().addSpread(); });
    return addButtons_;
}

int SpreadStrip::pictureHeight() const
{
    return strip::pictureHeight(height_, level_);
}

// Returning early on an unchanged height spares a full layout while a drag goes on beyond the
// limits, where each step is clamped to the same value.
void SpreadStrip::setStripHeight(int height)
{
    const int limited = strip::clampHeight(height);
    if (limited == height_)
        return;
    height_ = limited;
    applySizes();
}

// Serves both the slider and direct callers. With level_ at 2, a direct call with 3 sets the
// slider, whose valueChanged calls in here again; that inner call stores 3 and applies it, and the
// outer one then finds level_ already at 3 and returns. The level is thus stored and laid out
// once.
void SpreadStrip::setSizeLevel(int level)
{
    level = std::clamp(level, strip::kMinLevel, strip::kMaxLevel);
    if (slider_->value() != level)
        slider_->setValue(level); // comes back here through valueChanged
    if (level == level_)
        return;
    level_ = level;
    preferences_.setValue(strip::kScaleLevelKey, QString::number(level_));
    applySizes();
}

// Gives one picture height to the delegate, the cache and the add buttons, so that drawing, cached
// images and layout agree. The layout comes last because the item sizes depend on the height just
// set.
void SpreadStrip::applySizes()
{
    setFixedHeight(height_);
    handle_->setCurrentHeight(height_);
    const int h = pictureHeight();
    delegate_->setPictureHeight(h);
    pictures_->setHeight(h);
    // The add buttons are as large as a spread's item, which needs the album's aspect; without
    // album settings they keep the size they have.
    if (const auto& settings = session_.settings()) {
        const QSize button(strip::itemWidth(h, strip::spreadAspect(*settings)), h);
        addCover_->setFixedSize(button);
        addSpread_->setFixedSize(button);
    }
    addButtons_->adjustSize();
    view_->doItemsLayout();
}

void SpreadStrip::followAlbum()
{
    // Delegate and cache must know the album before applySizes() and followSpreads() lay out the
    // items. Without settings both keep what they were last given.
    if (const auto& settings = session_.settings()) {
        delegate_->setAlbum(*settings);
        pictures_->setAlbum(*settings);
    }
    applySizes();
    followSpreads();
}

// Brings everything that depends on the list up to date, from the cached pictures to the
// selection. The layout has to be renewed before the last two calls, since they look up items by
// their position.
void SpreadStrip::followSpreads()
{
    const SpreadList& spreads = session_.spreads();
    pictures_->keepOnly(spreads);
    // The cover is an item of the list and is counted: a cover and two spreads give "3 pages", a
    // single item "1 page".
    const int count = int(spreads.size());
    count_->setText(QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
    sizeControl_->setVisible(count > 0);
    // The count is tested first because front() must not be called on an empty list. The button
    // goes away once the first item is a cover.
    addCover_->setVisible(!(count > 0 && spreads.front()->isCover()));
    addButtons_->adjustSize();
    view_->updateGeometry();
    // Item sizes follow the cover's spine and the album size.
    view_->doItemsLayout();
    followItemsUnderPointer();
    followActive();
}

// Scrolls to the active item when the current item really has to change; otherwise the row stays
// where the user scrolled it. An active index without an item leaves the selection alone, but the
// buttons are still brought up to date.
void SpreadStrip::followActive()
{
    const QModelIndex index = model_->index(session_.activeIndex(), 0);
    if (index.isValid() && view_->currentIndex() != index) {
        syncing_ = true;
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        syncing_ = false;
        view_->scrollTo(index);
    }
    updateControls();
}

void SpreadStrip::applyTheme()
{
    const ThemeName theme = session_.theme();
    delegate_->setTheme(theme);
    pictures_->setTheme(theme);
    controls_->applyTheme(theme);
    const QColor accent = theme::color(theme, PaletteRole::Accent);
    const QColor muted = theme::color(theme, PaletteRole::TextSecondary);
    titleIcon_->setPixmap(icons::pixmap(QStringLiteral("gallery-horizontal"), accent, 16));
    sizeIcon_->setPixmap(icons::pixmap(QStringLiteral("scaling"), muted, kSmallIcon));
    addCover_->setIcon(icons::icon(QStringLiteral("book-image"), muted, kButtonIcon));
    addSpread_->setIcon(icons::icon(QStringLiteral("plus"), muted, kButtonIcon));
    view_->viewport()->update();
}

// Gives an empty id when the model has no spread at the row. hover_ compares ids because rows are
// not enough: if b is deleted from a, b, c with the pointer on row 1, the row is still 1 but now
// shows c.
std::string SpreadStrip::spreadIdAt(int row) const
{
    const SpreadRef spread = model_->spreadAt(row);
    return spread ? spread->id : std::string();
}

void SpreadStrip::followItemsUnderPointer()
{
    // The last known pointer position is looked up again, since the pointer itself did not move.
    // The answer of itemsMoved() is not needed: even with the same row the item may have a new
    // place, so the buttons are placed again in any case.
    if (hover_.isInside()) {
        const int row = view_->indexAt(hover_.pointer()).row();
        hover_.itemsMoved(row, spreadIdAt(row));
    }
    updateControls();
}

void SpreadStrip::updateControls()
{
    // This is -1 over no item and also while hover_ waits for a still pointer to move. In the
    // second case isInside() stays true, which keeps the active item from getting the buttons
    // instead.
    int row = hover_.row();
    // While the pointer is over the row it alone says which buttons show.
    if (row < 0 && !hover_.isInside() && keyboardFocus_ && (view_->hasFocus() || controls_->hasFocus()))
        row = session_.activeIndex();
    // Row -1 and rows past the end give an invalid index, which becomes -1 with an empty rectangle
    // for the controls.
    const QModelIndex index = model_->index(row, 0);
    controls_->showFor(index.isValid() ? row : -1, index.isValid() ? view_->itemRect(index) : QRect());
}

// Watches without consuming: each event goes on to the view, which still does its own selecting,
// scrolling and dragging.
bool SpreadStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport()) {
        switch (event->type()) {
        // Hover moves come also while the pointer is over an item's buttons.
        case QEvent::MouseMove:
        case QEvent::HoverMove: {
            const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
            const int row = view_->indexAt(at).row();
            if (hover_.pointerMoved(at, row, spreadIdAt(row)))
                updateControls();
            break;
        }
        case QEvent::Leave:
        case QEvent::HoverLeave:
            // The buttons are the viewport's children: going onto them is no leaving.
            if (hover_.pointerLeft())
                updateControls();
            break;
        case QEvent::MouseButtonPress:
            // A press means the mouse is in use, so the buttons stop following the active item
            // until the keyboard is used again.
            keyboardFocus_ = false;
            break;
        default:
            break;
        }
    } else if (watched == view_) {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus gained in other ways, by a click or by the window becoming active, does not
            // count as brought by the keyboard.
            keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            updateControls();
        } else if (event->type() == QEvent::KeyPress) {
            // A key counts as keyboard use even if a click gave the focus; the buttons take it
            // into account at the next updateControls().
            keyboardFocus_ = true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillory
