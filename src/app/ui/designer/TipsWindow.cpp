/*
 * Shows a scrollable card of shortcuts and tips, built from a table of sections. The constructor
 * walks the table that sections() returns and turns each label, key list and note into a widget
 * through lineWidget(). Whether the card is open lives in the view state: the buttons, the scrim
 * and Escape clear it there, and follow() carries the change to the overlay. Opening an album
 * shows the card by itself as long as the preferences hold no mark that it was seen.
 */
#include "ui/designer/TipsWindow.h"

#include "ui/designer/KeyCaps.h"
#include "ui/Icons.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

namespace {

using namespace keycaps;

constexpr int kCardWidthPx = 600;

// One row of a section's grid: the label goes to the left column and the keys to the right one.
// Either side may mix caps and text, as the "Del key" label does.
struct TipRow {
    Line label;
    Line keys;
};

// A heading with its rows and an optional closing note. The constructor leaves out the note's
// widget when the line is empty.
struct TipSection {
    QString heading;
    std::vector<TipRow> rows;
    Line note; // empty when none
};

// Builds the whole table anew on each call, with the key names of the current system. Sections are
// matched to object names by position, so adding or moving one here needs the same change in
// sectionObjectName(). The texts are shown as rich text, where <b> marks bold runs. These rows are
// text only: a shortcut changed in the key handling has to be changed here by hand.
std::vector<TipSection> sections()
{
    const QString mod = modifierName();
    const QString alt = altName();
    return {
        {QStringLiteral("Navigate"),
         {
             {{text(QStringLiteral("Zoom spread"))}, chord({mod, QStringLiteral("Scroll")})},
             {{text(QStringLiteral("Pan left / right (when zoomed)"))},
              chord({QStringLiteral("Shift"), QStringLiteral("Scroll")})
                  + Line{text(QStringLiteral(", drag the scrollbar, or middle-mouse drag"))}},
             {{text(QStringLiteral("Previous / next spread"))},
              chord({alt, QStringLiteral("←")}) + Line{text(QStringLiteral("/"))} + chord({alt, QStringLiteral("→")})},
         },
         {}},
        {QStringLiteral("Select"),
         {
             {{text(QStringLiteral("Box-select photos"))},
              {text(QStringLiteral("Drag across the spread — works across the center crease"))}},
             {{text(QStringLiteral("Select all on spread"))}, chord({mod, QStringLiteral("A")})},
             {{text(QStringLiteral("Deselect"))}, {text(QStringLiteral("Click empty canvas, or")), key(QStringLiteral("Esc"))}},
             {{text(QStringLiteral("Quick-look (full preview)"))}, {key(QStringLiteral("Space"))}},
         },
         {}},
        {QStringLiteral("Two ways to delete a photo"),
         {
             {{key(QStringLiteral("Del")), text(QStringLiteral("key"))},
              {text(QStringLiteral("Removes the selected photo but <b>keeps the layout</b> — the rest of the spread "
                                   "stays exactly where it is."))}},
             {{text(QStringLiteral("Hover <b>✕</b> button"))},
              {text(QStringLiteral("Removes the photo and <b>reflows the spread</b> — the remaining photos rearrange "
                                   "to fill the gap."))}},
         },
         {text(QStringLiteral("Use the ✕ when you want a clean re-fit, and")), key(QStringLiteral("Del")),
          text(QStringLiteral("when you've already laid things out just right."))}},
        {QStringLiteral("Project"),
         {
             {{text(QStringLiteral("Save"))}, chord({mod, QStringLiteral("S")})},
             {{text(QStringLiteral("Undo / Redo"))},
              chord({mod, QStringLiteral("Z")}) + Line{text(QStringLiteral("/"))} + chord({mod, redoKey()})},
             {{text(QStringLiteral("Duplicate spread"))}, chord({mod, QStringLiteral("D")})},
             {{text(QStringLiteral("Swap two photos"))},
              {text(QStringLiteral("Drag the grip handle of one frame onto another"))}},
         },
         {}},
    };
}

// The index is the section's place in the table and is not checked, so it must stay within 0 to 3,
// in the order Navigate, Select, delete, Project.
QString sectionObjectName(int index)
{
    static const char* names[] = {"tipsNavigate", "tipsSelect", "tipsDelete", "tipsProject"};
    return QString::fromLatin1(names[index]);
}

} // namespace

TipsWindow::TipsWindow(ScreenServices& services, QWidget* host)
    : WindowOverlay(host)
    , services_(services)
    , card_(new QFrame(this))
{
    setObjectName(QStringLiteral("tipsWindow"));
    setAccessibleName(QStringLiteral("Tips & Shortcuts"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(card_, 0, Qt::AlignCenter);
    // The card is registered as the overlay's content, as distinct from the scrim around it, whose
    // presses close the window.
    setContent(card_);

    card_->setObjectName(QStringLiteral("tipsCard"));
    card_->setFixedWidth(kCardWidthPx);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(card_);
    head->setObjectName(QStringLiteral("tipsHead"));
    head->setAttribute(Qt::WA_StyledBackground);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(24, 16, 16, 16);
    auto* title = new QLabel(QStringLiteral("Tips & Shortcuts"), head);
    title->setObjectName(QStringLiteral("tipsTitle"));
    headRow->addWidget(title, 1);
    auto* closeButton = new QPushButton(head);
    closeButton->setObjectName(QStringLiteral("tipsClose"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setProperty("variant", QStringLiteral("icon"));
    headRow->addWidget(closeButton);
    column->addWidget(head);

    auto* scroll = new QScrollArea(card_);
    scroll->setObjectName(QStringLiteral("tipsScroll"));
    // The body takes the width of the viewport, which lets long sentences wrap. That is also why
    // the horizontal scroll bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("tipsBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 8, 24, 16);
    bodyColumn->setSpacing(20);
    // The table is kept in a local because the loop holds references into it.
    const auto all = sections();
    for (int i = 0; i < int(all.size()); ++i) {
        const TipSection& section = all[std::size_t(i)];
        auto* box = new QWidget(body);
        box->setObjectName(sectionObjectName(i));
        box->setAccessibleName(section.heading);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        // Each section has a grid of its own, so nothing lines their columns up with each other.
        // The shared minimum of 200 does that while the labels fit in it. Of the card's 600
        // pixels, 48 go to margins and 16 to the gap, which leaves the right column at most 336.
        grid->setColumnMinimumWidth(0, 200);
        grid->setColumnStretch(1, 1);
        auto* heading = new QLabel(section.heading, box);
        heading->setProperty("tipsHeading", true);
        // The heading takes row 0 across both columns, so the tips start at row 1.
        grid->addWidget(heading, 0, 0, 1, 2);
        int row = 1;
        for (const TipRow& tip : section.rows) {
            QWidget* label = lineWidget(tip.label, box);
            label->setProperty("tipLabel", true);
            grid->addWidget(label, row, 0, Qt::AlignTop);
            grid->addWidget(lineWidget(tip.keys, box), row, 1, Qt::AlignTop);
            ++row;
        }
        // After the loop, row is the first free one: two tips fill rows 1 and 2, and the note
        // spans both columns in row 3.
        if (!section.note.empty()) {
            QWidget* note = lineWidget(section.note, box);
            note->setObjectName(QStringLiteral("tipsNote"));
            grid->addWidget(note, row, 0, 1, 2);
        }
        bodyColumn->addWidget(box);
    }
    // Spare height gathers below the last section instead of spreading the sections apart.
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* foot = new QWidget(card_);
    foot->setObjectName(QStringLiteral("tipsFoot"));
    foot->setAttribute(Qt::WA_StyledBackground);
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(24, 12, 24, 16);
    footRow->addStretch(1);
    auto* gotIt = new QPushButton(QStringLiteral("Got it"), foot);
    gotIt->setObjectName(QStringLiteral("tipsGotIt"));
    gotIt->setAccessibleName(QStringLiteral("Got it"));
    gotIt->setProperty("variant", QStringLiteral("primary"));
    gotIt->setDefault(true);
    footRow->addWidget(gotIt);
    column->addWidget(foot);

    connect(closeButton, &QPushButton::clicked, this, &TipsWindow::close);
    connect(gotIt, &QPushButton::clicked, this, &TipsWindow::close);
    DesignerSession& session = services_.session;
    connect(&services_.view, &DesignerViewState::tipsOpenChanged, this, &TipsWindow::follow);
    // The first showing hangs on this signal alone; the constructor does not check for an album
    // that is already open.
    connect(&session, &DesignerSession::albumOpenChanged, this, &TipsWindow::showFirstTimeIfDue);
    // The icon's colour is fixed when it is made, so a theme change needs a new icon. The same
    // call follows once below, because the signal does not fire for the theme already in use.
    connect(&session, &DesignerSession::themeChanged, this, [this, closeButton] {
        closeButton->setIcon(
            icons::icon(QStringLiteral("x"), theme::color(services_.session.theme(), PaletteRole::TextSecondary)));
    });
    closeButton->setIcon(icons::icon(QStringLiteral("x"), theme::color(session.theme(), PaletteRole::TextSecondary)));
    // Takes over the state as it stands, in case the tips were opened before this window existed.
    follow();
}

// Runs on each change of the open album and does nothing without one. Any stored value counts as
// seen, whatever its text. The mark is written before the card opens, so it stands however the
// card is closed, and later albums do not bring the card up again.
void TipsWindow::showFirstTimeIfDue()
{
    if (!services_.session.hasAlbum() || services_.preferences.value(prefkeys::kTipsSeen).has_value())
        return;
    services_.preferences.setValue(prefkeys::kTipsSeen, QStringLiteral("1"));
    services_.view.setTipsOpen(true);
}

// The one place that opens or closes the overlay, so the window and the view state agree whoever
// changed the state.
void TipsWindow::follow()
{
    setOpen(services_.view.isTipsOpen());
}

// The 48 matches the outer layout's margins of 24 above and below: a height of 700 allows a card
// of 652. Below a height of 288 the limit stays at 240, so the card does not shrink away.
void TipsWindow::resizeEvent(QResizeEvent* event)
{
    // The card keeps to the window's height; the sections scroll inside it.
    card_->setMaximumHeight(std::max(240, height() - 48));
    WindowOverlay::resizeEvent(event);
}

// Stands in for QWidget::close(): it changes the view state, and the overlay closes when
// tipsOpenChanged brings follow().
void TipsWindow::close()
{
    services_.view.setTipsOpen(false);
}

void TipsWindow::scrimPressed()
{
    close();
}

// Escape gets here only if the window's key filter lets it pass and the focus is on this overlay
// or on a child that leaves the key unhandled. Returning without the base call ends the key here,
// while other keys go on to the base class.
void TipsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

} // namespace quillory
