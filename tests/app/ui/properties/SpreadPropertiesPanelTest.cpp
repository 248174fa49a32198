// The properties panel of ordinary spreads, driven as a person does: the spacing sliders and
// their undo steps, "Even Out Gaps", the template grids, the page backgrounds and the layout
// picker.
#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"
#include "ui/colour/ColourDialog.h"
#include "ui/colour/SwatchButton.h"
#include "ui/common/PhotoImages.h"
#include "ui/properties/CandidateMiniature.h"
#include "ui/properties/LayoutPickerSection.h"
#include "ui/properties/LiveEditSlider.h"
#include "ui/properties/PageTemplateGrid.h"
#include "ui/properties/SpreadPropertiesPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <memory>

using namespace quillory;
using namespace quillory::testing;

// Fixture that shows a real SpreadPropertiesPanel over a live session. Tests send mouse and key
// events to the widgets, or call the session directly, and then compare three things: the
// session's data, the length of its undo history and what the panel displays.
class PropertiesPanel : public SessionFixture {
protected:
    // Declaration order matters here: services is built from the members above it, and the panel
    // from services in SetUp. Members are destroyed in reverse order, so the panel goes first,
    // while the objects behind it still exist.
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    std::unique_ptr<SpreadPropertiesPanel> panel;

    void SetUp() override
    {
        // The project is started before the panel is built, so the panel finds an album at
        // construction. Tests that never call placePhotos run on the spread this leaves active.
        session.project().startProject(albumSettings());
        panel = std::make_unique<SpreadPropertiesPanel>(services);
        panel->resize(320, 1400);
        panel->show();
        panel->activateWindow();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on to send
        // keys to an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get())) << "keys and focus need an active window";
    }

    // Finds a descendant by object name and type; a widget of another type under that name counts
    // as missing. EXPECT is used because ASSERT cannot return from a function with a result. A
    // wrong name is therefore reported first, and the null pointer still reaches the caller.
    template <class T = QWidget>
    T* child(const QString& name) const
    {
        T* found = panel->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString labelText(const QString& name) const { return child<QLabel>(name)->text(); }
    // Length of the undo history. Tests note it before an action and check the difference, so they
    // do not depend on what loading or starting a project left there.
    std::size_t steps() const { return session.history().past.size(); }
    // Looks the active spread up again at each call. An edit can put another Spread in its place,
    // so copy values out before an edit instead of keeping this reference across it.
    const Spread& spread() const { return *session.activeSpread(); }

    // Puts photos on the current spread (no undo step).
    void placePhotos(int count)
    {
        // Photos alternate between the pages: even numbers go left with 400, 300 and odd ones go
        // right with 300, 400. With count 4 the left page holds p0 and p2 and the right page p1
        // and p3; with count 5 the split is three and two. All frames get the same rectangle, so
        // those on one page lie on top of each other until a layout is applied.
        std::vector<PhotoRef> photos;
        SlotList left, right;
        for (int i = 0; i < count; ++i) {
            photos.push_back(picturePhoto(std::string("p").append(std::to_string(i)), i % 2 ? 300 : 400, i % 2 ? 400 : 300));
            (i % 2 ? right : left).push_back(frameAt(std::string("f").append(std::to_string(i)), 0, 0, 100, 100, photos.back()));
        }
        Album album;
        album.settings = albumSettings();
        album.photos = PhotoList(photos);
        // Backgrounds never chosen: stored without them.
        auto spread = std::make_shared<Spread>(*spreadOf(left, right));
        spread->bgLeft.reset();
        spread->bgRight.reset();
        album.spreads = SpreadList({SpreadRef(spread)});
        // loadAlbum returns a future, which is not kept here; settle() runs before the test reads
        // the loaded spread.
        session.project().loadAlbum(album, QStringLiteral("proj_panel"));
        settle();
    }

    // Centre of the slider's handle at its present value, in the slider's own coordinates.
    // QSlider's initStyleOption is protected and initFrom copies just the general widget state, so
    // range, position and orientation are filled in by hand. Without them the style would place
    // the handle for a different value. Call it again after the value changes.
    static QPoint handleCentre(LiveEditSlider* slider)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        option.orientation = Qt::Horizontal;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    }
};

// Runs on the freshly started project, so the expected texts show the default spacing: margin 10,
// gap 5, corners 0. The visibility checks rely on SetUp having shown the panel, because a child of
// a hidden window is never visible.
TEST_F(PropertiesPanel, SectionsAndLabelsOfAnOrdinarySpread)
{
    EXPECT_FALSE(child(QStringLiteral("layoutPicker"))->isVisible()) << "no picker without proposals";
    for (const char* name : {"globalSettings", "leftPageLayout", "rightPageLayout", "pageBackgrounds"})
        EXPECT_TRUE(child(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(labelText(QStringLiteral("globalSettingsHeading")), QStringLiteral("Global Settings"));
    EXPECT_EQ(labelText(QStringLiteral("pageMarginLabel")), QStringLiteral("Page Margin (10px)"));
    EXPECT_EQ(labelText(QStringLiteral("gapSpacingLabel")), QStringLiteral("Gap Spacing (5px)"));
    EXPECT_EQ(labelText(QStringLiteral("photoCornersLabel")), QStringLiteral("Photo Corners (0px)"));
    EXPECT_EQ(child<LiveEditSlider>(QStringLiteral("pageMargin"))->maximum(), 25);
    EXPECT_EQ(child<LiveEditSlider>(QStringLiteral("gapSpacing"))->maximum(), 10);
    EXPECT_EQ(child<LiveEditSlider>(QStringLiteral("photoCorners"))->maximum(), 40);
    auto* evenOut = child<QPushButton>(QStringLiteral("evenOutGaps"));
    EXPECT_EQ(evenOut->text(), QStringLiteral("Even Out Gaps"));
    EXPECT_EQ(evenOut->toolTip(),
              QStringLiteral("Keep the current layout and reset its outer margins and gaps to the selected spacing"));
    EXPECT_EQ(labelText(QStringLiteral("leftPageLayoutHeading")), QStringLiteral("Left Page Layout"));
    EXPECT_EQ(labelText(QStringLiteral("rightPageLayoutHeading")), QStringLiteral("Right Page Layout"));
    EXPECT_EQ(labelText(QStringLiteral("leftBackgroundLabel")), QStringLiteral("Left Page"));
    EXPECT_EQ(labelText(QStringLiteral("rightBackgroundLabel")), QStringLiteral("Right Page"));
    // Finding the buttons through the left grid keeps those of the right page out of the count.
    EXPECT_EQ(panel->templateGrid(PageSide::Left)->findChildren<PageTemplateButton*>().size(), 12);
    EXPECT_EQ(child(QStringLiteral("leftTemplate_heroLeft"))->toolTip(), QStringLiteral("Hero Left (3)"));
    // Every control a person can reach has a name for assistive technology.
    for (QWidget* control : panel->findChildren<QWidget*>()) {
        // Hidden controls are passed over, which leaves out the closed layout picker, and scroll
        // bars are exempt. Each check prints the other name, so a control that lacks one of the
        // two can still be found from the message.
        if (control->isVisible() && control->focusPolicy() != Qt::NoFocus && !qobject_cast<QScrollBar*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
            EXPECT_FALSE(control->objectName().isEmpty()) << control->accessibleName().toStdString();
        }
    }
}

// Follows one history count through a drag and two key presses: three moves of the handle add one
// step, two presses add two, so the count ends at start + 3 and three undos lead back to the first
// spread.
TEST_F(PropertiesPanel, MarginDragIsOneUndoStepAndKeysAreOneStepEach)
{
    auto* margin = child<LiveEditSlider>(QStringLiteral("pageMargin"));
    // Keeps a ref to the spread from before the drag. It must differ from the active one after
    // re-spacing and be equal to it again once everything is undone.
    const SpreadRef before = session.activeSpread();
    const std::size_t start = steps();
    // Pressing on the handle itself begins the drag without moving it; a press on the track would
    // already change the value, as the next test shows.
    QTest::mousePress(margin, Qt::LeftButton, {}, handleCentre(margin));
    EXPECT_TRUE(session.isSpacingDragActive());
    // Each position reaches the session while the button is still down, so settings and label read
    // 20 before the release, although the history step is checked after it.
    for (const int value : {12, 16, 20})
        margin->setSliderPosition(value); // the handle dragged along
    EXPECT_EQ(session.settings()->margin, 20);
    EXPECT_EQ(labelText(QStringLiteral("pageMarginLabel")), QStringLiteral("Page Margin (20px)"));
    // The handle's place is worked out again because it now stands at 20 and no longer where it
    // was pressed.
    QTest::mouseRelease(margin, Qt::LeftButton, {}, handleCentre(margin));
    EXPECT_FALSE(session.isSpacingDragActive());
    EXPECT_EQ(steps(), start + 1) << "the whole drag is one step";
    EXPECT_NE(session.activeSpread(), before) << "the spread was re-spaced";

    auto* gap = child<LiveEditSlider>(QStringLiteral("gapSpacing"));
    // The default gap is 5 and each Right key adds 1, so two presses give 7.
    gap->setFocus();
    QTest::keyClick(gap, Qt::Key_Right);
    QTest::keyClick(gap, Qt::Key_Right);
    EXPECT_EQ(session.settings()->gap, 7);
    EXPECT_EQ(steps(), start + 3) << "each key press is a step of its own";
    EXPECT_EQ(labelText(QStringLiteral("gapSpacingLabel")), QStringLiteral("Gap Spacing (7px)"));

    session.undo();
    session.undo();
    session.undo();
    EXPECT_EQ(session.activeSpread(), before);
    // Undo brings back the spread's frames but leaves the album settings alone, so after three
    // undos the margin still reads 20 while the spread is the one laid out with 10.
    EXPECT_EQ(session.settings()->margin, 20) << "settings are not undone";
}

// Covers a drag that gets no mouse release: moving the focus away has to close it, or the session
// would stay in its dragging state and later changes would join the same step.
TEST_F(PropertiesPanel, PressOnTheTrackJumpsThereAndLeavingTheSliderEndsTheDrag)
{
    auto* margin = child<LiveEditSlider>(QStringLiteral("pageMargin"));
    const std::size_t start = steps();
    // Two pixels from the right end lies on the track, well away from the handle at 10, and the
    // value goes straight to the maximum of 25 instead of moving by a page step.
    QTest::mousePress(margin, Qt::LeftButton, {}, QPoint(margin->width() - 2, margin->height() / 2));
    EXPECT_EQ(session.settings()->margin, 25);
    child(QStringLiteral("gapSpacing"))->setFocus();
    EXPECT_FALSE(session.isSpacingDragActive());
    EXPECT_EQ(steps(), start + 1);
}

// Unlike margin and gap, the corner radius moves no frames: the key press changes the setting from
// 0 to 1 and the history keeps its length.
TEST_F(PropertiesPanel, CornerRadiusIsStoredAtOnceWithoutUndo)
{
    auto* corners = child<LiveEditSlider>(QStringLiteral("photoCorners"));
    corners->setFocus();
    const std::size_t start = steps();
    QTest::keyClick(corners, Qt::Key_Right);
    EXPECT_EQ(session.settings()->cornerRadiusOr(), 1);
    EXPECT_EQ(labelText(QStringLiteral("photoCornersLabel")), QStringLiteral("Photo Corners (1px)"));
    EXPECT_EQ(steps(), start);
}

TEST_F(PropertiesPanel, EvenOutGapsShowsItsNotice)
{
    placePhotos(2);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("evenOutGaps")), Qt::LeftButton);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Spacing reset without changing the layout")));
}

// Applies a template with more slots than photos and then one with fewer, on different pages. Each
// click is one undo step and touches its own page.
TEST_F(PropertiesPanel, TemplateClickLaysThePageOut)
{
    placePhotos(4);
    const std::size_t start = steps();
    // The refs are taken before the click, since the layout replaces the page's slots. The left
    // page holds p0 and p2, so these two should fill slots 0 and 1 of the four, and slot 2 stays
    // empty.
    const PhotoRef first = spread().left[0]->image;
    const PhotoRef second = spread().left[1]->image;
    QTest::mouseClick(child(QStringLiteral("leftTemplate_grid4")), Qt::LeftButton);
    ASSERT_EQ(spread().left.size(), 4u);
    EXPECT_EQ(spread().left[0]->image, first) << "the page's photos go to the slots in order";
    EXPECT_EQ(spread().left[1]->image, second);
    EXPECT_EQ(spread().left[2]->image, nullptr);
    EXPECT_EQ(spread().right.size(), 2u) << "the other page stays";
    EXPECT_EQ(steps(), start + 1);
    QTest::mouseClick(child(QStringLiteral("rightTemplate_full")), Qt::LeftButton);
    // The single slot replaces two, so the page ends up with fewer frames than it had photos.
    EXPECT_EQ(spread().right.size(), 1u);
    EXPECT_EQ(steps(), start + 2);
}

// Checks data, marks and history together: the marks on the swatches have to follow a click and
// also an undo, which changes the colour without any click.
TEST_F(PropertiesPanel, PresetSwatchSetsThePageBackgroundWithUndo)
{
    auto* white = child<SwatchButton>(QStringLiteral("leftBackgroundPreset1"));
    auto* dark = child<SwatchButton>(QStringLiteral("leftBackgroundPreset3"));
    EXPECT_EQ(dark->toolTip(), QStringLiteral("#1a1a1e"));
    EXPECT_TRUE(white->isMarked());
    // Both colours are copied out, because the click and the undo change which spread the helper
    // returns.
    const std::optional<std::string> left = spread().bgLeft;
    const std::optional<std::string> right = spread().bgRight;
    const std::size_t start = steps();
    QTest::mouseClick(dark, Qt::LeftButton);
    EXPECT_EQ(spread().bgLeft, std::optional<std::string>("#1a1a1e"));
    EXPECT_EQ(spread().bgRight, right) << "the other page keeps its colour";
    EXPECT_TRUE(dark->isMarked());
    EXPECT_FALSE(white->isMarked());
    EXPECT_EQ(steps(), start + 1);
    QTest::mouseClick(dark, Qt::LeftButton);
    // Setting the colour a page already has must leave the history alone; otherwise the single
    // undo below would not bring the first colour back.
    EXPECT_EQ(steps(), start + 1) << "the same colour again is no step";
    session.undo();
    EXPECT_EQ(spread().bgLeft, left);
    EXPECT_TRUE(white->isMarked());
}

// placePhotos clears both stored backgrounds, so this shows how the panel reads a missing value:
// the white preset is marked and the custom button reports #ffffff, while the spread itself still
// stores nothing.
TEST_F(PropertiesPanel, UnsetBackgroundsReadAsWhiteAndCoversAreLeftAlone)
{
    placePhotos(2);
    ASSERT_FALSE(spread().bgLeft.has_value());
    EXPECT_TRUE(child<SwatchButton>(QStringLiteral("leftBackgroundPreset1"))->isMarked());
    EXPECT_EQ(child<ColourButton>(QStringLiteral("leftBackgroundCustom"))->value(), QStringLiteral("#ffffff"));
    session.spreadListEdits().addCover();
    // addCover also makes the cover the active spread, which the rest of the test depends on.
    ASSERT_TRUE(session.activeSpread()->isCover());
    const SpreadRef cover = session.activeSpread();
    const std::size_t start = steps();
    session.frameEdits().setPageBackground(PageSide::Left, QStringLiteral("#000000"));
    // A page background means nothing on a cover, so the call must do nothing at all: the same ref
    // stays active and no step is added.
    EXPECT_EQ(session.activeSpread(), cover);
    EXPECT_EQ(steps(), start);
}

// The colour is stored as written, in capitals, and still matches the preset; the custom button
// gives back the same capitals. The second half changes the colour through the dialog's hex field.
TEST_F(PropertiesPanel, MarksCompareWithoutCaseAndCustomColourFollowsLive)
{
    session.frameEdits().setPageBackground(PageSide::Right, QStringLiteral("#FDE68A"));
    EXPECT_TRUE(child<SwatchButton>(QStringLiteral("rightBackgroundPreset5"))->isMarked());
    auto* custom = child<ColourButton>(QStringLiteral("rightBackgroundCustom"));
    EXPECT_EQ(custom->size(), QSize(24, 24));
    EXPECT_EQ(custom->toolTip(), QStringLiteral("Custom colour"));
    EXPECT_EQ(custom->value(), QStringLiteral("#FDE68A"));
    // The click returns with the dialog still open, so the test can go on typing into it. A dialog
    // that ran its own event loop would block here.
    QTest::mouseClick(custom, Qt::LeftButton);
    ASSERT_TRUE(custom->dialog().isVisible());
    auto* hex = custom->dialog().findChild<QLineEdit*>(QStringLiteral("colourHex"));
    // Selecting the old text first makes the typed digits replace it. They are entered without the
    // number sign, which the stored value has.
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("123456"));
    QTest::keyClick(hex, Qt::Key_Return);
    EXPECT_EQ(spread().bgRight, std::optional<std::string>("#123456")) << "the page follows while the dialog is open";
    EXPECT_EQ(custom->value(), QStringLiteral("#123456"));
    // No preset has the new colour, so none on the right page may stay marked. Swatches of the
    // left page are told apart by object name and do not count.
    for (auto* swatch : panel->findChildren<SwatchButton*>())
        EXPECT_FALSE(swatch->objectName().startsWith(QStringLiteral("right")) && swatch->isMarked());
    custom->dialog().close();
}

// Takes the picker through its whole life: closed, opened by the session, a candidate applied, the
// style changed by click and by keys, then dismissed. The widget is never told directly to open;
// it has to follow the session.
TEST_F(PropertiesPanel, LayoutPickerFollowsTheSessionAndAppliesAChoice)
{
    placePhotos(4);
    auto* picker = panel->layoutPicker();
    EXPECT_FALSE(picker->isVisible());
    session.layout().openLayoutPicker(session.photos().toVector());
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(labelText(QStringLiteral("layoutPickerHeading")), QStringLiteral("Smart Spread Layouts"));
    const auto& candidates = session.layout().layoutPickerCandidates();
    ASSERT_FALSE(candidates.empty());
    // Buttons and candidates correspond by position, so equal counts are required before an index
    // into one is used for the other.
    ASSERT_EQ(std::size_t(picker->candidateButtons().size()), candidates.size());
    EXPECT_EQ(picker->candidateButtons()[0]->toolTip(), QStringLiteral("Smart Layout 1"));
    EXPECT_EQ(child(QStringLiteral("layoutTabs"))->accessibleName(), QStringLiteral("Smart layout style"));

    const std::size_t start = steps();
    const int chosen = int(candidates.size()) - 1;
    // A copy, not a reference, so the comparison after the click does not depend on what the
    // session does with its list while applying the layout. The last candidate is chosen because a
    // picker that applied the first one regardless would then be more likely to show up.
    const LayoutCandidate expected = candidates[std::size_t(chosen)];
    QTest::mouseClick(picker->candidateButtons()[chosen], Qt::LeftButton);
    EXPECT_EQ(steps(), start + 1);
    EXPECT_EQ(spread().left.size(), expected.left.size());
    EXPECT_EQ(spread().right.size(), expected.right.size());
    EXPECT_TRUE(picker->isVisible()) << "the picker stays open for further choices";

    // The tabs: a click, and the keys on a tab.
    auto* edge = child<QPushButton>(QStringLiteral("layout-tab-edge"));
    // Edge is the first tab and Editorial the last. Home and End go to the two ends, Left and
    // Right move between them, and each key changes the session's style at once, with no further
    // key to confirm.
    auto* editorial = child<QPushButton>(QStringLiteral("layout-tab-editorial"));
    QTest::mouseClick(editorial, Qt::LeftButton);
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Editorial);
    EXPECT_TRUE(editorial->isChecked());
    ASSERT_FALSE(picker->candidateButtons().isEmpty());
    // The style change must also rebuild the buttons, so the first tooltip is compared with the
    // candidate list as it is now.
    EXPECT_EQ(picker->candidateButtons()[0]->toolTip(),
              QString::fromStdString(*session.layout().layoutPickerCandidates()[0].name));
    editorial->setFocus();
    QTest::keyClick(editorial, Qt::Key_Home);
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Edge);
    EXPECT_TRUE(edge->hasFocus()) << "focus follows the tab";
    QTest::keyClick(edge, Qt::Key_Right);
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Editorial);
    QTest::keyClick(editorial, Qt::Key_Left);
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Edge);
    QTest::keyClick(edge, Qt::Key_End);
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Editorial);

    QTest::mouseClick(child<QPushButton>(QStringLiteral("layoutPickerDismiss")), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->candidateButtons().isEmpty()) << "a closed picker keeps no pictures";
}

// Checks the picker during a running arrangement and after it. Old proposals stay in view but
// cannot be clicked, since a choice made then would compete with the arrangement under way.
TEST_F(PropertiesPanel, WhileArrangingTheHeadingSaysSoAndProposalsWait)
{
    placePhotos(3);
    session.layout().openLayoutPicker(session.photos().toVector());
    auto* picker = panel->layoutPicker();
    ASSERT_FALSE(picker->candidateButtons().isEmpty());
    // The session is busy as soon as this call returns. The checks up to the wait do not run the
    // event loop, so the arrangement cannot be delivered in between.
    QFuture<void> arranging = session.layout().arrangeSpread(session.photos().toVector());
    ASSERT_TRUE(session.layout().isLayoutBusy());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(labelText(QStringLiteral("layoutPickerHeading")), QStringLiteral("Arranging photos..."));
    for (CandidateMiniature* button : picker->candidateButtons())
        EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return arranging.isFinished(); }, 10000));
    // The future can be finished before the panel has handled the news, so the event loop gets a
    // turn before heading and buttons are read.
    settle();
    EXPECT_EQ(labelText(QStringLiteral("layoutPickerHeading")), QStringLiteral("Smart Spread Layouts"));
    ASSERT_FALSE(picker->candidateButtons().isEmpty());
    // The button list is fetched again, because widgets from before the arrangement may have been
    // replaced.
    for (CandidateMiniature* button : picker->candidateButtons())
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(PropertiesPanel, CandidateMiniaturesDrawThePhotos)
{
    placePhotos(2);
    session.layout().openLayoutPicker(session.photos().toVector());
    ASSERT_FALSE(panel->layoutPicker()->candidateButtons().isEmpty());
    CandidateMiniature* first = panel->layoutPicker()->candidateButtons()[0];
    // Drawing asks for the pictures; the miniature is drawn again when they arrive.
    first->grab();
    // A finished decode still has to reach the button, hence the settling before the second grab,
    // which is the one examined.
    EXPECT_TRUE(QTest::qWaitFor([&] { return images.pendingDecodes() == 0; }, 5000));
    settle(20);
    // The ratio check after this takes 4 pixels of padding off each side: a button of 128 × 48
    // would leave 120 × 40, exactly 3. The tolerance of 0.15 allows for whole-pixel sizes.
    const QImage shot = first->grab().toImage();
    // 12 × 8 in pages: a 3 : 1 spread inside the button's padding.
    EXPECT_NEAR(double(first->width() - 8) / (first->height() - 8), 3.0, 0.15);
    // The test pictures are saturated checkerboards: some pixel in the miniature is coloured.
    bool coloured = false;
    // Stays 6 pixels inside the edge so the button's own border cannot count, and stops at the
    // first hit. White paper and grey lines have a saturation of 0, so a value above 100 of 255
    // has to come from a photo.
    for (int y = 6; y < shot.height() - 6 && !coloured; y += 2)
        for (int x = 6; x < shot.width() - 6 && !coloured; x += 2)
            coloured = QColor(shot.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_TRUE(coloured);
}

// A plain widget takes the place of the cover panel, since what is tested is which of the two
// sections shows, not their contents.
TEST_F(PropertiesPanel, CoverShowsNoSpreadSectionsButTheCoverPanel)
{
    auto* cover = new QWidget;
    cover->setObjectName(QStringLiteral("coverPanelStandIn"));
    panel->setCoverPanel(cover);
    EXPECT_FALSE(cover->isVisible());
    session.spreadListEdits().addCover();
    settle();
    ASSERT_TRUE(session.activeSpread()->isCover());
    EXPECT_FALSE(child(QStringLiteral("spreadSections"))->isVisible());
    EXPECT_TRUE(cover->isVisible());
    // The cover stands at index 0, so the ordinary spread has moved to 1.
    session.spreadListEdits().selectSpread(1);
    EXPECT_TRUE(child(QStringLiteral("spreadSections"))->isVisible());
    EXPECT_FALSE(cover->isVisible());
}

// Proposals belong to the spread they were opened for. If they outlived a change of spread, a
// click would lay out the wrong one.
TEST_F(PropertiesPanel, LayoutPickerGoesWithItsSpread)
{
    placePhotos(5);
    auto* picker = panel->layoutPicker();
    session.layout().openLayoutPicker(session.photos().toVector());
    ASSERT_TRUE(picker->isVisible());
    ASSERT_FALSE(picker->candidateButtons().isEmpty());

    // "Add Spread": the empty new spread shows no proposals of the first one.
    session.spreadListEdits().addSpread();
    // Both are checked: hiding the picker but keeping its buttons would leave old proposals ready
    // to reappear.
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->candidateButtons().isEmpty());
    session.spreadListEdits().selectSpread(0);
    EXPECT_FALSE(picker->isVisible()) << "coming back does not bring old proposals back";

    // Opened for the second spread, its buttons lay that spread out.
    session.spreadListEdits().selectSpread(1);
    session.layout().openLayoutPicker(session.photos().toVector());
    ASSERT_FALSE(picker->candidateButtons().isEmpty());
    const std::size_t start = steps();
    QTest::mouseClick(picker->candidateButtons()[0], Qt::LeftButton);
    EXPECT_EQ(steps(), start + 1);
    EXPECT_EQ(session.activeIndex(), 1);
    // All five photos are now on the second spread although the first one uses them too: laying
    // out a spread does not take photos away from another.
    EXPECT_EQ(spreadPhotos(*session.spreads()[1]).size(), 5u);
}
