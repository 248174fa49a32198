/*
 * Drives the welcome screen the way a user would, with key strokes and mouse clicks on widgets
 * found by object name, then checks the session, the preferences and the store. Screen tests
 * usually start with open(), which writes the preferences, has the recent list read and then
 * builds the screen, because the form and the starting tab depend on both. What the form creates
 * is read back from session.settings(), and its error texts from named labels. Where a click
 * starts work that finishes later, settle() must run before the result is checked. The save-time
 * texts are tested apart from this, by a plain function call with a given "now".
 */
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/welcome/BrandHeader.h"
#include "ui/welcome/NewAlbumForm.h"
#include "ui/welcome/RecentProjectGrid.h"
#include "ui/welcome/RecentProjectModel.h"
#include "ui/welcome/RecentProjectsPanel.h"
#include "ui/welcome/RelativeSaveTime.h"
#include "ui/welcome/WelcomeScreen.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Builds a list record as the store would return it. The key is "proj_" plus the lower-case name
// without spaces, so "Birthday" gives "proj_birthday"; the removal and opening tests compare
// against that form. A savedAt of 0 means the project was not saved yet, and a missing size leaves
// the size out of the card's status text.
RecentProject recent(const QString& name, qint64 savedAt = 0, std::optional<QString> size = std::nullopt,
                     const QString& unit = QStringLiteral("in"))
{
    RecentProject p;
    p.key = QStringLiteral("proj_") + name.toLower().remove(QLatin1Char(' '));
    p.name = name;
    p.savedAt = savedAt;
    p.size = std::move(size);
    p.unit = unit;
    return p;
}

} // namespace

// Member order matters: services is built from images and viewState, so they come first, and
// screen comes last so that it is destroyed before the objects it was built on.
class WelcomeScreenTest : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    // Stays null until open() or the test itself builds a screen. Assigning a new one constructs
    // it while the old screen still exists, and deletes the old one afterwards.
    std::unique_ptr<WelcomeScreen> screen;

    // Opens the screen over the given recent list, as after the store's first listing.
    void open(QList<RecentProject> projects = {}, const QString& family = QStringLiteral("inch"), const QString& unit = QString())
    {
        // Both preferences are written before the screen exists, so the form starts from them.
        // With the empty default unit the form takes the family's own unit: inches for "inch",
        // centimetres for "metric".
        preferences.setValue(prefkeys::kAlbumPresetFamily, family);
        preferences.setValue(prefkeys::kAlbumUnit, unit);
        store.recent = std::move(projects);
        session.project().reloadRecentProjects();
        settle();
        screen = std::make_unique<WelcomeScreen>(services);
        showScreen();
    }

    // Focus checks need an active window, so being exposed is not enough. A failed ASSERT here
    // leaves this helper but not the test that called it.
    void showScreen()
    {
        screen->resize(1280, 860);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Finds a descendant by object name and type. ASSERT macros need a void function, so a miss is
    // recorded with EXPECT, with the name in the message, and null is returned.
    template <class T>
    T* child(const char* name) const
    {
        auto* widget = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Looking the widget up as QAbstractButton lets one helper serve tabs, chips, format cards and
    // ordinary push buttons.
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Replaces the field's content through real key events, so validators and edit signals run as
    // they do for a user. Selecting everything first makes the first key overwrite the old text.
    void type(const char* name, const QString& text)
    {
        auto* field = child<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        // An empty string would send no keys and leave the old text in place, so Backspace deletes
        // the selection instead.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }
    // isVisible() also depends on the parents, so a widget on the tab that is not in front counts
    // as not shown.
    bool shown(const char* name) const { return child<QWidget>(name)->isVisible(); }
    // findText() matches the whole entry exactly by default, so callers pass the full text,
    // including the × sign and the spread size. An unknown entry gives -1 and stops here before
    // the selection changes.
    void chooseSize(const QString& entry)
    {
        auto* list = child<QComboBox>("sizeList");
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
    }

    RecentProjectGrid* grid() const { return child<RecentProjectGrid>("projectGrid"); }
    // Reads the names through the grid's own model, so the result is what is listed after
    // filtering, in row order.
    QStringList cardNames() const
    {
        QStringList names;
        auto* model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data(RecentProjectModel::NameRole).toString();
        return names;
    }
    // Gives -1 when no card has that name.
    int rowOf(const QString& name) const { return int(cardNames().indexOf(name)); }
};

// ---- New album form ------------------------------------------------------------------------

TEST_F(WelcomeScreenTest, CreatesTheAlbumFromTheFormsStartingValues)
{
    open();
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::NewAlbum) << "no recent projects";
    EXPECT_TRUE(child<QLineEdit>("projectNameField")->hasFocus());
    EXPECT_FALSE(child<QPushButton>("createAlbumButton")->isEnabled()) << "no name yet";
    // The spread is two pages side by side, so its width is twice the page width while the height
    // stays the same.
    EXPECT_EQ(child<QComboBox>("sizeList")->currentText(), QStringLiteral("10 × 10 in (Spread: 20 × 10 in)"));

    // The spaces around the name are there to show that it is stored trimmed.
    type("projectNameField", QStringLiteral("  Lisbon trip "));
    click("createAlbumButton");

    ASSERT_TRUE(session.hasAlbum());
    const AlbumSettings& s = *session.settings();
    EXPECT_EQ(s.name, "Lisbon trip");
    // The stored size has a plain "x" and no unit; the unit is kept in a setting of its own.
    // Margin and gap were not touched, so 10 and 5 are the form's starting values.
    EXPECT_EQ(s.size, "10x10");
    EXPECT_EQ(s.unit, "in");
    EXPECT_EQ(s.presetFamily, "inch");
    EXPECT_EQ(s.margin, 10);
    EXPECT_EQ(s.gap, 5);
}

TEST_F(WelcomeScreenTest, NameErrorsBlockCreationUntilTheNameIsFixed)
{
    open({recent(QStringLiteral("Summer"))});
    click("newProjectButton");
    ASSERT_EQ(screen->currentTab(), WelcomeScreen::Tab::NewAlbum);

    // A blank name keeps the button disabled; Enter in the field explains why.
    type("projectNameField", QStringLiteral("   "));
    EXPECT_FALSE(child<QPushButton>("createAlbumButton")->isEnabled());
    QTest::keyClick(child<QLineEdit>("projectNameField"), Qt::Key_Return);
    EXPECT_EQ(text("nameError"), QStringLiteral("Please enter a name for your album."));
    EXPECT_TRUE(child<QLineEdit>("projectNameField")->property("invalid").toBool());

    // Names are compared without regard to case or surrounding spaces. The accepted name has to
    // stay last: once it has created an album, hasAlbum() would be true for a blocked row after
    // it.
    const struct {
        QString name;
        bool blocked;
    } cases[] = {
        {QStringLiteral("summer"), true},
        {QStringLiteral("  Summer  "), true},
        {QStringLiteral("SUMMER"), true},
        {QStringLiteral("Summer 2"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        type("projectNameField", c.name);
        // In the first round this clears the blank-name error from above, later the duplicate
        // error of the round before.
        EXPECT_FALSE(shown("nameError")) << "typing clears the error";
        click("createAlbumButton");
        EXPECT_EQ(session.hasAlbum(), !c.blocked);
        if (c.blocked) {
            // The message quotes the name as typed but trimmed, not the existing one: "SUMMER" is
            // reported as SUMMER although the album is called Summer.
            EXPECT_EQ(text("nameError"),
                      QStringLiteral("An album named “%1” already exists — choose a different name.").arg(c.name.trimmed()));
        }
    }
}

TEST_F(WelcomeScreenTest, CustomSizesInCentimetresAndInches)
{
    // Sizes are stored in inches. 30 cm / 2.54 gives 11.811024 at six decimals, but switching to
    // inches first rewrites the field as 11.81, and that rounded number is what gets stored. In
    // the other direction 8.5 in becomes exactly 21.59 cm, so the stored size is still 8.5.
    const struct {
        const char* label;
        const char* family;
        QString width, height;
        const char* switchUnitTo; // pressed after typing, or null
        QString shownWidth, shownHeight;
        std::string size;
    } cases[] = {
        {"30 by 20 cm", "metric", "30", "20", nullptr, "30", "20", "11.811024x7.874016"},
        {"30 by 20 cm, then in", "metric", "30", "20", "unitChipIn", "11.81", "7.87", "11.81x7.87"},
        {"8.5 by 11 in", "inch", "8.5", "11", nullptr, "8.5", "11", "8.5x11"},
        {"8.5 by 11 in, then cm", "inch", "8.5", "11", "unitChipCm", "21.59", "27.94", "8.5x11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Closes the album of the previous row; otherwise hasAlbum() would already be true before
        // this row creates one.
        session.project().goHome();
        open({}, QString::fromLatin1(c.family));
        type("projectNameField", QStringLiteral("Custom"));
        chooseSize(QStringLiteral("Custom size"));
        ASSERT_TRUE(shown("customWidthField"));
        type("customWidthField", c.width);
        type("customHeightField", c.height);
        if (c.switchUnitTo)
            click(c.switchUnitTo);
        EXPECT_EQ(child<QLineEdit>("customWidthField")->text(), c.shownWidth);
        EXPECT_EQ(child<QLineEdit>("customHeightField")->text(), c.shownHeight);
        click("createAlbumButton");
        ASSERT_TRUE(session.hasAlbum());
        // The settings are optional, so value_or("") turns a missing size into a failed comparison
        // instead of reading an empty optional.
        EXPECT_EQ(session.settings()->size.value_or(""), c.size);
        // Without a switch the unit is the family's own, with a switch it is the other one:
        // "metric" plus unitChipIn expects "in". The std::string makes this compare the text and
        // not two pointers.
        EXPECT_EQ(session.settings()->unit.value_or(""), c.switchUnitTo ? (c.family == std::string("inch") ? "cm" : "in")
                                                                        : (c.family == std::string("inch") ? "in" : "cm"));
    }
}

TEST_F(WelcomeScreenTest, CustomSizeNeedsBothDimensions)
{
    open();
    type("projectNameField", QStringLiteral("Custom"));
    chooseSize(QStringLiteral("Custom size"));
    EXPECT_EQ(child<QLineEdit>("customWidthField")->placeholderText(), QStringLiteral("Width (in)"));
    // The last "in" is the unit, following the word "in".
    EXPECT_EQ(child<QLineEdit>("customHeightField")->accessibleName(), QStringLiteral("Custom height in in"));
    type("customWidthField", QStringLiteral("12"));
    click("createAlbumButton");
    EXPECT_FALSE(session.hasAlbum());
    EXPECT_EQ(text("sizeError"), QStringLiteral("Enter a valid width and height."));
    type("customHeightField", QStringLiteral("8"));
    EXPECT_FALSE(shown("sizeError")) << "typing clears the size error";

    // Choosing a list entry also clears it, and hides the custom fields.
    type("customHeightField", QString());
    // The height was just emptied, so creating fails again and brings the error back for the next
    // step to clear.
    click("createAlbumButton");
    ASSERT_TRUE(shown("sizeError"));
    chooseSize(QStringLiteral("8 × 8 in (Spread: 16 × 8 in)"));
    EXPECT_FALSE(shown("sizeError"));
    EXPECT_FALSE(shown("customWidthField"));
    // The width field still holds 12 from before, yet the album gets 8x8: hidden custom fields do
    // not count once a list entry is chosen.
    click("createAlbumButton");
    ASSERT_TRUE(session.hasAlbum());
    EXPECT_EQ(session.settings()->size, "8x8");
}

TEST_F(WelcomeScreenTest, NumberFieldsKeepTheirOwnRules)
{
    // Each row changes one field of an otherwise valid 10 × 10 form. A margin of 25 passes and 26
    // does not, and 12.5 is refused although it lies in between. An empty margin or gap counts as
    // 0. A width may have two decimals (1.25) but not three (1.234). Margin and gap are compared
    // just for rows without a hint, so the zeros in the others are fillers.
    const struct {
        const char* field;
        QString value;
        const char* hint; // the field's hint, or null when the album is created
        double margin, gap;
    } cases[] = {
        {"marginField", "12.5", "spacingHint", 0, 0},
        {"marginField", "26", "spacingHint", 0, 0},
        {"gapField", "11", "spacingHint", 0, 0},
        {"marginField", "", nullptr, 0, 5},
        {"gapField", "", nullptr, 10, 0},
        {"marginField", "25", nullptr, 25, 5},
        {"customWidthField", "0.5", "customSizeHint", 0, 0},
        {"customWidthField", "1.234", "customSizeHint", 0, 0},
        {"customWidthField", "1.25", nullptr, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toStdString());
        session.project().goHome();
        open();
        type("projectNameField", QStringLiteral("Rules"));
        chooseSize(QStringLiteral("Custom size"));
        type("customWidthField", QStringLiteral("10"));
        type("customHeightField", QStringLiteral("10"));
        // Comes after the valid values, so a customWidthField row overwrites the 10 typed above.
        type(c.field, c.value);
        click("createAlbumButton");
        EXPECT_EQ(session.hasAlbum(), c.hint == nullptr);
        if (c.hint) {
            EXPECT_TRUE(shown(c.hint));
            EXPECT_TRUE(child<QLineEdit>(c.field)->hasFocus()) << "the offending field takes the focus";
            EXPECT_TRUE(child<QLineEdit>(c.field)->property("invalid").toBool());
        } else {
            EXPECT_EQ(session.settings()->margin, c.margin);
            EXPECT_EQ(session.settings()->gap, c.gap);
        }
    }
}

TEST_F(WelcomeScreenTest, FamilyAndUnitChoicesAreRememberedForTheNextForm)
{
    open();
    click("formatCardLandscape");
    EXPECT_EQ(child<QComboBox>("sizeList")->currentText(), QStringLiteral("12 × 8 in (Spread: 24 × 8 in)"));
    // Changing the family also sets the unit to its own, while the landscape format stays chosen:
    // 12 × 8 in gives way to 30 × 20 cm.
    click("familyChipMetric");
    EXPECT_EQ(preferences.value(prefkeys::kAlbumPresetFamily), QStringLiteral("metric"));
    EXPECT_EQ(preferences.value(prefkeys::kAlbumUnit), QStringLiteral("cm"));
    EXPECT_TRUE(child<QPushButton>("unitChipCm")->isChecked());
    EXPECT_EQ(child<QComboBox>("sizeList")->currentText(), QStringLiteral("30 × 20 cm (Spread: 60 × 20 cm)"));
    // The reverse does not hold: a change of unit leaves the family alone, so metric presets can
    // be shown in inches.
    click("unitChipIn");
    EXPECT_EQ(preferences.value(prefkeys::kAlbumPresetFamily), QStringLiteral("metric"));
    EXPECT_EQ(preferences.value(prefkeys::kAlbumUnit), QStringLiteral("in"));

    // The next form: metric presets shown in inches, square again.
    screen = std::make_unique<WelcomeScreen>(services);
    showScreen();
    auto* list = child<QComboBox>("sizeList");
    // Each number is rounded from the exact size by itself. 25 cm is 9.8425 in, shown as 9.84, and
    // the 50 cm spread is 19.685 in, shown as 19.69 and not as twice 9.84.
    EXPECT_EQ(list->currentText(), QStringLiteral("9.84 × 9.84 in (Spread: 19.69 × 9.84 in)")) << "25x25 cm";
    click("formatCardLandscape");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    EXPECT_EQ(entries[3], QStringLiteral("15.75 × 11.81 in (Spread: 31.5 × 11.81 in)")) << "40x30 cm";
    EXPECT_EQ(entries.last(), QStringLiteral("Custom size"));
    EXPECT_EQ(entries.size(), 6);

    type("projectNameField", QStringLiteral("Metric"));
    click("createAlbumButton");
    ASSERT_TRUE(session.hasAlbum());
    // The chosen preset is 30x20 cm and is stored at six decimals, although the list shows rounded
    // inches. Custom fields differ here, as they store the rounded number they show.
    EXPECT_EQ(session.settings()->size, "11.811024x7.874016");
    EXPECT_EQ(session.settings()->unit, "in");
    EXPECT_EQ(session.settings()->presetFamily, "metric");
}

// ---- Recent projects -----------------------------------------------------------------------

TEST(RelativeSaveTime, RoundsEachStepHalfUp)
{
    // The function takes "now" as an argument, so a fixed moment keeps the results independent of
    // the running clock.
    const qint64 now = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).toMSecsSinceEpoch();
    const qint64 minute = 60'000;
    // The pairs sit on either side of the rounding limits. 29 s rounds to 0 minutes and 30 s to 1;
    // 59 min 30 s rounds to 60 minutes and so moves up to 1 hr; 90 min is 1.5 hours and becomes 2
    // hr; 36 hours is 1.5 days and becomes 2 days.
    const struct {
        qint64 ago;
        QString text;
    } cases[] = {
        {29'000, QStringLiteral("Just now")},
        {30'000, QStringLiteral("Edited 1 min ago")},
        {45 * minute, QStringLiteral("Edited 45 min ago")},
        {59 * minute + 29'000, QStringLiteral("Edited 59 min ago")},
        {59 * minute + 30'000, QStringLiteral("Edited 1 hr ago")},
        {90 * minute, QStringLiteral("Edited 2 hr ago")},
        {23 * 60 * minute + 29 * minute, QStringLiteral("Edited 23 hr ago")},
        {36 * 60 * minute, QStringLiteral("Edited 2 days ago")},
        {24 * 60 * minute, QStringLiteral("Edited 1 day ago")},
        {29 * 24 * 60 * minute, QStringLiteral("Edited 29 days ago")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeSaveTime(now - c.ago, now), c.text) << c.ago;
    EXPECT_EQ(relativeSaveTime(0, now), QStringLiteral("Not saved yet"));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // An age this large is given as a date instead of a count of days. minute is a qint64, which
    // keeps the product in 64 bits; 3,456,000,000 ms would not fit in 32.
    const qint64 fortyDays = now - 40 * 24 * 60 * minute;
    // The expected date is worked out in local time from the same timestamp, here 5 November 2026,
    // and the fixed US locale sets the month/day/year order.
    const QDate date = QDateTime::fromMSecsSinceEpoch(fortyDays).date();
    EXPECT_EQ(relativeSaveTime(fortyDays, now, us),
              QStringLiteral("Edited %1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year()));
}

TEST_F(WelcomeScreenTest, SearchFiltersTheCardsAndTheCount)
{
    // The cards measure against the real clock, so the ages are taken from it too. Rounding leaves
    // room for a slow run: 45 minutes still reads as 45 until another 30 seconds have passed.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    open(
        {recent(QStringLiteral("Wedding"), now - 45 * 60'000, QStringLiteral("12x8")),
         recent(QStringLiteral("Beach wedding"), now - 3 * 3'600'000, QStringLiteral("11.811024x7.874016"), QStringLiteral("cm")),
         recent(QStringLiteral("Birthday"))});
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::Recent);
    EXPECT_EQ(cardNames(), (QStringList{"Wedding", "Beach wedding", "Birthday"}));
    EXPECT_EQ(text("projectCount"), QStringLiteral("3 albums"));

    const auto status = [this](int row) {
        return grid()->model()->index(row, 0).data(RecentProjectModel::StatusRole).toString();
    };
    EXPECT_EQ(status(0), QStringLiteral("Edited 45 min ago · 12 × 8 in"));
    // The size is stored in inches and turned back into the project's unit: 11.811024 × 2.54
    // rounds to 30 cm.
    EXPECT_EQ(status(1), QStringLiteral("Edited 3 hr ago · 30 × 20 cm"));
    // With neither a save time nor a size, the separator is left out as well.
    EXPECT_EQ(status(2), QStringLiteral("Not saved yet"));
    EXPECT_EQ(grid()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Open Wedding"));

    // The search matches any part of the name, ignoring case and outer spaces, so "  BIRTH " finds
    // Birthday. The count follows the filtered cards and uses the singular for one; clearing the
    // search brings the whole list back.
    const struct {
        QString search;
        QStringList names;
        QString count;
    } cases[] = {
        {QStringLiteral("wed"), {"Wedding", "Beach wedding"}, QStringLiteral("2 albums")},
        {QStringLiteral("  BIRTH "), {"Birthday"}, QStringLiteral("1 album")},
        {QStringLiteral("zzz"), {}, QStringLiteral("0 albums")},
        {QString(), {"Wedding", "Beach wedding", "Birthday"}, QStringLiteral("3 albums")},
    };
    for (const auto& c : cases) {
        type("projectSearch", c.search);
        EXPECT_EQ(cardNames(), c.names) << c.search.toStdString();
        EXPECT_EQ(text("projectCount"), c.count);
    }
}

TEST_F(WelcomeScreenTest, EmptyListShowsTheEmptyStateAndLeadsToTheForm)
{
    open();
    click("recentTab");
    EXPECT_TRUE(shown("emptyState"));
    // With nothing to search, the search field gives way to the empty state.
    EXPECT_FALSE(shown("projectSearch"));
    EXPECT_EQ(text("emptyHeading"), QStringLiteral("No projects yet"));
    click("emptyNewProjectButton");
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::NewAlbum);
}

TEST_F(WelcomeScreenTest, RemovingACardAsksFirstAndListsAgain)
{
    open({recent(QStringLiteral("Wedding")), recent(QStringLiteral("Birthday"))});
    // The remove button is reached by its rectangle within the card's row, not as a child widget,
    // so the clicks go to the grid's viewport at that point.
    const QPoint removeAt = grid()->removeButtonRect(rowOf(QStringLiteral("Birthday"))).center();
    QTest::mouseMove(grid()->viewport(), removeAt);

    // Cancelled: nothing is deleted.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, removeAt);
    // The lines below dereference the optional request, so the test has to stop here if no
    // question was asked.
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Delete project"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->message,
              QStringLiteral("Remove \"Birthday\" from recent projects?\nThis deletes its saved copy."));
    EXPECT_TRUE(session.noticeBoard().confirmRequest()->options.danger);
    session.noticeBoard().answerConfirm(false);
    settle();
    EXPECT_TRUE(store.deleted.isEmpty());

    // Confirmed: the record goes and the list is read again.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, removeAt);
    // The shorter list must be in place before the answer, because confirming makes the session
    // read the store again.
    store.recent = {recent(QStringLiteral("Wedding"))};
    session.noticeBoard().answerConfirm(true);
    settle();
    EXPECT_EQ(store.deleted, QStringList{QStringLiteral("proj_birthday")});
    EXPECT_EQ(cardNames(), QStringList{QStringLiteral("Wedding")});
    EXPECT_EQ(text("projectCount"), QStringLiteral("1 album"));
    EXPECT_FALSE(session.hasAlbum()) << "the remove button does not open the card";
}

TEST_F(WelcomeScreenTest, ClickingACardOpensItsAlbum)
{
    open({recent(QStringLiteral("Wedding"))});
    // Opening loads the album from the store, so it is put there before the click. The project key
    // comes from the clicked record.
    StoredProject stored;
    stored.album.settings = albumSettings("Wedding");
    store.project = stored;
    const QRect card = grid()->visualRect(grid()->model()->index(0, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, card.center() + QPoint(0, 40));
    settle();
    ASSERT_TRUE(session.hasAlbum());
    EXPECT_EQ(session.project().currentProjectKey(), QStringLiteral("proj_wedding"));
}

// ---- Screen ----------------------------------------------------------------------------------

TEST_F(WelcomeScreenTest, TabFollowsTheFirstListingAndKeepsTheForm)
{
    // Entered before the store's first listing has arrived: the form, then the recent list.
    screen = std::make_unique<WelcomeScreen>(services);
    // This test does not use open(), which would have the list read before the screen is built.
    showScreen();
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::NewAlbum);
    store.recent = {recent(QStringLiteral("Wedding"))};
    session.project().reloadRecentProjects();
    settle();
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::Recent);

    // Switching tabs keeps what was typed.
    click("newProjectButton");
    type("projectNameField", QStringLiteral("Draft"));
    click("recentTab");
    click("newProjectButton");
    EXPECT_EQ(child<QLineEdit>("projectNameField")->text(), QStringLiteral("Draft"));

    // Coming back from an album starts over.
    click("createAlbumButton");
    ASSERT_TRUE(session.hasAlbum());
    session.project().goHome();
    settle();
    // The album was created from the form tab, yet the return lands on the recent list, since the
    // store still has a project, and the draft name is gone.
    EXPECT_EQ(screen->currentTab(), WelcomeScreen::Tab::Recent);
    EXPECT_TRUE(child<QLineEdit>("projectNameField")->text().isEmpty());
}

TEST_F(WelcomeScreenTest, UtilityButtonsToggleTheThemeAndOpenAFile)
{
    open();
    auto* theme = child<QPushButton>("themeToggleButton");
    // The label names the theme a click leads to, not the current one, so it reads "Dark" while
    // the light theme is on.
    EXPECT_EQ(theme->text(), QStringLiteral("Dark"));
    EXPECT_EQ(theme->toolTip(), QStringLiteral("Toggle Light/Dark Mode"));
    click("themeToggleButton");
    EXPECT_EQ(session.theme(), ThemeName::Dark);
    EXPECT_EQ(theme->text(), QStringLiteral("Light"));

    EXPECT_EQ(child<QPushButton>("openFileButton")->toolTip(), QStringLiteral("Open a .album file"));
    // Sets the album that opening a file will return, before the click asks for it.
    files.openResult = Album{albumSettings("From file"), {}, {}};
    click("openFileButton");
    settle();
    ASSERT_TRUE(session.hasAlbum());
    EXPECT_EQ(session.settings()->name, "From file");
}

TEST_F(WelcomeScreenTest, BrandFallsBackToIconAndName)
{
    open();
    EXPECT_TRUE(shown("brandImage"));
    EXPECT_FALSE(screen->brand()->imageFailed());
    EXPECT_EQ(text("editionBadge"), QStringLiteral("Atelier"));

    BrandHeader missing(QStringLiteral(":/no-such-brand-%1.svg"));
    // A widget that was not shown has no visible children, so without this the check that the
    // image is hidden would pass for the wrong reason.
    missing.show();
    EXPECT_TRUE(missing.imageFailed());
    EXPECT_FALSE(missing.findChild<QLabel*>(QStringLiteral("brandImage"))->isVisible());
    EXPECT_EQ(missing.findChild<QLabel*>(QStringLiteral("brandFallbackName"))->text(), QStringLiteral("Quillory"));
    EXPECT_FALSE(missing.findChild<QLabel*>(QStringLiteral("brandFallbackIcon"))->pixmap().isNull());
}
