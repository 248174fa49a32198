/*
 * Shows the session's layout proposals as clickable miniatures and keeps them in step with the
 * session. Session signals lead to refresh(), as does a tab change once the session has been told
 * the new style; a theme change goes to applyTheme() alone. refresh() compares the proposals,
 * photos and spread id with the copies kept from the last build and makes new buttons only if one
 * of them differs. A click hands the session the spread id and index that its button was built
 * with.
 */
#include "ui/properties/LayoutPickerSection.h"

#include "document/AlbumSize.h"
#include "session/DesignerSession.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/properties/CandidateMiniature.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

namespace {

// Compares the fields in slot order. With both end iterators given, std::equal also returns false
// for different lengths, so a page is not taken as equal to a longer one that begins the same way.
// The numbers are compared exactly, so the smallest difference counts as a change.
bool sameSlots(const PageSlots& a, const PageSlots& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CandidateSlot& x, const CandidateSlot& y) {
        return x.photoIndex == y.photoIndex && x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
    });
}

// The order counts too: the same proposals in another order are different, as each button takes
// its title and click index from its position.
bool sameCandidates(const std::vector<LayoutCandidate>& a, const std::vector<LayoutCandidate>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LayoutCandidate& x, const LayoutCandidate& y) {
        return x.name == y.name && sameSlots(x.left, y.left) && sameSlots(x.right, y.right);
    });
}

} // namespace

LayoutPickerSection::LayoutPickerSection(ScreenServices& services, QWidget* parent)
    : PropertiesSection(QStringLiteral("layoutPicker"), LayoutPicker::heading(false), parent)
    , services_(services)
{
    // The heading row: an icon, the heading and "Dismiss".
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("layoutPickerIcon"));
    icon_->setFixedSize(16, 16);
    dismiss_ = new QPushButton(this);
    dismiss_->setObjectName(QStringLiteral("layoutPickerDismiss"));
    dismiss_->setAccessibleName(LayoutPicker::dismissLabel());
    dismiss_->setToolTip(LayoutPicker::dismissLabel());
    dismiss_->setProperty("variant", QStringLiteral("icon"));
    dismiss_->setCursor(Qt::PointingHandCursor);
    dismiss_->setFixedSize(28, 28);
    dismiss_->setIconSize(QSize(16, 16));
    // The cast is unchecked, so the base class must keep a QVBoxLayout as its top layout. The
    // heading already sits in that column; it is taken out first, joined with the icon and the
    // button, and put back as a row at index 0.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->removeWidget(heading());
    headingRow->addWidget(icon_);
    headingRow->addWidget(heading(), 1);
    headingRow->addWidget(dismiss_);
    column->insertLayout(0, headingRow);

    tabList_ = new QWidget(this);
    tabList_->setObjectName(QStringLiteral("layoutTabs"));
    tabList_->setAccessibleName(LayoutPicker::tabListLabel());
    auto* tabs = new QHBoxLayout(tabList_);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(4);
    for (const LayoutStyle style : {LayoutStyle::Edge, LayoutStyle::Editorial}) {
        auto* button = new QPushButton(layoutStyleLabel(style), tabList_);
        button->setObjectName(QStringLiteral("layout-tab-") + layoutStyleKey(style));
        button->setAccessibleName(layoutStyleLabel(style));
        button->setProperty("layoutTab", true);
        // A click flips a checkable button by itself, even on the tab already chosen.
        // selectStyle() ends in refresh(), which sets both tabs again from the session's style.
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // Lets eventFilter() see the tab's key presses before the button does.
        button->installEventFilter(this);
        tabs->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, style] { selectStyle(style, false); });
        (style == LayoutStyle::Edge ? edgeTab_ : editorialTab_) = button;
    }
    body()->addWidget(tabList_);

    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("layout-options"));
    grid_ = new QGridLayout(options_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    // Equal columns, so that a lone proposal is as large as a pair's.
    for (int column = 0; column < kColumns; ++column)
        grid_->setColumnStretch(column, 1);
    body()->addWidget(options_);

    DesignerSession& session = services_.session;
    connect(dismiss_, &QPushButton::clicked, &session.layout(), &LayoutProposals::closeLayoutPicker);
    connect(&session.layout(), &LayoutProposals::layoutStateChanged, this, &LayoutPickerSection::refresh);
    // The proposals follow the album's size and spacing.
    connect(&session, &DesignerSession::settingsChanged, this, &LayoutPickerSection::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &LayoutPickerSection::refresh);
    // The miniatures show the current spread's page colours.
    connect(&session, &DesignerSession::spreadsChanged, this, &LayoutPickerSection::refresh);
    connect(&session, &DesignerSession::activeIndexChanged, this, &LayoutPickerSection::refresh);
    connect(&session, &DesignerSession::themeChanged, this, &LayoutPickerSection::applyTheme);
    connect(&services_.images, &PhotoImages::imageReady, this, [this](const QString& photoId) {
        for (CandidateMiniature* button : candidates_)
            button->photoPictureChanged(photoId);
    });
    // Called on its own because refresh() returns early while the picker is hidden and would then
    // leave the icons unset.
    applyTheme();
    refresh();
}

QPushButton* LayoutPickerSection::tab(LayoutStyle style) const
{
    return style == LayoutStyle::Edge ? edgeTab_ : editorialTab_;
}

// Width over height of two pages side by side: a page of 10 by 8 gives 2 * 10 / 8 = 2.5. A result
// that is not finite or not above zero, as from a height of 0, becomes 2.0, the shape of two
// square pages.
double LayoutPickerSection::spreadShape() const
{
    const std::optional<AlbumSettings>& settings = services_.session.settings();
    const PageInches page = parseAlbumSize(settings ? settings->size : std::nullopt);
    const double shape = 2 * page.width / page.height;
    return std::isfinite(shape) && shape > 0 ? shape : 2.0;
}

void LayoutPickerSection::refresh()
{
    DesignerSession& session = services_.session;
    const bool shown = session.hasAlbum() && session.layout().isLayoutPickerShown();
    setVisible(shown);
    if (!shown) {
        // Nothing is kept for a closed picker: its pictures go with it.
        if (!candidates_.isEmpty()) {
            // The copies are emptied before the rebuild, which then deletes the old buttons and
            // makes none. It also means that proposals found at the next opening differ from the
            // copies and get new buttons.
            shownCandidates_.clear();
            shownPhotos_.clear();
            shownSpreadId_.clear();
            rebuildCandidates();
        }
        return;
    }
    const bool busy = session.layout().isLayoutBusy();
    heading()->setText(LayoutPicker::heading(busy));
    setAccessibleName(heading()->text());
    const LayoutStyle style = session.layout().layoutPicker().style();
    for (const LayoutStyle s : {LayoutStyle::Edge, LayoutStyle::Editorial}) {
        tab(s)->setChecked(s == style);
        // The Tab key stops only at the chosen tab. The other one still takes the focus from a
        // click, or from selectStyle() after a key.
        tab(s)->setFocusPolicy(s == style ? Qt::StrongFocus : Qt::ClickFocus);
    }
    options_->setAccessibleName(layoutStyleLabel(style));

    const std::vector<LayoutCandidate>& candidates = session.layout().layoutPickerCandidates();
    const std::vector<PhotoRef>& photos = session.layout().layoutPicker().photos();
    const std::string& spreadId = session.layout().layoutPicker().spreadId();
    // The spread id is part of the test because the buttons' click handlers hold it: equal
    // proposals for another spread still need new buttons, or a click would name the old spread.
    if (!sameCandidates(candidates, shownCandidates_) || photos != shownPhotos_ || spreadId != shownSpreadId_) {
        shownCandidates_ = candidates;
        shownPhotos_ = photos;
        shownSpreadId_ = spreadId;
        rebuildCandidates();
    }
    // Set on each call, outside the comparison above, so a new page colour or busy state reaches
    // the buttons without a rebuild. Without a current spread both pages are white.
    const SpreadRef spread = session.activeSpread();
    const QString left = spread ? QString::fromStdString(spread->bgLeftOr()) : QStringLiteral("#ffffff");
    const QString right = spread ? QString::fromStdString(spread->bgRightOr()) : QStringLiteral("#ffffff");
    for (CandidateMiniature* button : candidates_) {
        button->setEnabled(!busy);
        button->setSpreadShape(spreadShape());
        button->setPageColours(left, right);
    }
    // Needed here as well as on a theme change, since the heading icon depends on the busy state.
    applyTheme();
}

void LayoutPickerSection::rebuildCandidates()
{
    // Deleting a widget also takes it out of grid_, so the grid needs no clearing. The list does,
    // because its pointers are dangling after this call.
    qDeleteAll(candidates_);
    candidates_.clear();
    for (std::size_t i = 0; i < shownCandidates_.size(); ++i) {
        auto* button = new CandidateMiniature(shownCandidates_[i], shownPhotos_, services_.images, options_);
        const QString title = LayoutPicker::candidateTitle(shownCandidates_[i], int(i));
        button->setObjectName(QStringLiteral("layoutCandidate%1").arg(i + 1));
        button->setAccessibleName(title);
        button->setToolTip(title);
        button->setSpreadShape(spreadShape());
        button->setTheme(services_.session.theme());
        // The id and the index are copied into the handler, so a click names the spread these
        // proposals were made for, whichever spread is current by then.
        connect(button, &QAbstractButton::clicked, this, [this, spreadId = shownSpreadId_, index = int(i)] {
            services_.session.layout().chooseLayoutCandidate(spreadId, index);
        });
        // Fills row by row: with two columns, index 3 goes to row 1, column 1. Its object name
        // ends in 4, as the names count from 1.
        grid_->addWidget(button, int(i) / kColumns, int(i) % kColumns);
        candidates_.append(button);
    }
}

void LayoutPickerSection::selectStyle(LayoutStyle style, bool focusTab)
{
    services_.session.layout().setLayoutPickerStyle(style);
    // The session tells when the style changed; the tab shows checked either way.
    refresh();
    // Comes after refresh(), which by then has set the tabs' focus policies for the new style.
    // Only the key handling asks for this.
    if (focusTab)
        tab(style)->setFocus(Qt::TabFocusReason);
}

bool LayoutPickerSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == edgeTab_ || watched == editorialTab_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const LayoutStyle current = watched == edgeTab_ ? LayoutStyle::Edge : LayoutStyle::Editorial;
        // With two tabs, left and right both lead to the other one, so the arrows wrap around at
        // either end.
        const LayoutStyle other = current == LayoutStyle::Edge ? LayoutStyle::Editorial : LayoutStyle::Edge;
        switch (key->key()) {
        case Qt::Key_Home:
            selectStyle(LayoutStyle::Edge, true);
            // Returning true keeps the key from the button. Keys not handled here, such as Space,
            // go on to the base class.
            return true;
        case Qt::Key_End:
            selectStyle(LayoutStyle::Editorial, true);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            selectStyle(other, true);
            return true;
        default:
            break;
        }
    }
    return PropertiesSection::eventFilter(watched, event);
}

// The colours are drawn into the icons, so they have to be made anew for each theme.
void LayoutPickerSection::applyTheme()
{
    const ThemeName theme = services_.session.theme();
    const bool busy = services_.session.layout().isLayoutBusy();
    icon_->setPixmap(icons::pixmap(busy ? QStringLiteral("loader-circle") : QStringLiteral("sparkles"),
                                   theme::color(theme, PaletteRole::Accent), 16));
    dismiss_->setIcon(icons::icon(QStringLiteral("x"), theme::color(theme, PaletteRole::TextSecondary), 16));
    for (CandidateMiniature* button : candidates_)
        button->setTheme(theme);
}

} // namespace quillory
