// The cover's properties panel, driven as a person does: themes applied and cleared, one undo
// step per change in every kind of control, uploaded font files, and the installed font list
// answered by a scripted host.
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "cover/CoverGeometry.h"
#include "session/SpreadBuilders.h"
#include "document/ProjectRecord.h"
#include "output/CoverFonts.h"
#include "session/PhotoServices.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"
#include "ui/common/PhotoImages.h"
#include "ui/properties/CoverPropertiesPanel.h"
#include "ui/properties/LiveEditSlider.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <memory>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Drives the cover panel with simulated clicks and keys and checks the outcome in the session: the
// active spread's cover, the album settings and the length of the undo history. Requests that
// would leave the process are answered here: the desktop launcher does nothing and returns empty
// strings, dialogs are scripted, and the font list comes from a handler on the bus. Most tests
// first call open(), which registers that handler, loads an album and waits until the panel has
// its fonts. Edits then travel from control to session, and the tests read them back from there.
class NoDesktop : public DesktopLauncher {
public:
    QString showInFileManager(const QString&) override { return {}; }
    QString startDetached(const QString&, const QStringList&) override { return {}; }
    QString openUrl(const QString&) override { return {}; }
};

} // namespace

// Member order matters, since members are built from top to bottom and destroyed in reverse. The
// bus needs the directory, dialogs and desktop, the services need the bus, images and view state,
// and the panel comes last so that it goes before everything it was given.
class CoverPanel : public SessionFixture {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus{dialogs, desktop, dir.filePath(QStringLiteral("cache"))};
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus};
    std::unique_ptr<CoverPropertiesPanel> panel;

    // The host's font list answers `fonts`, or fails when `fail` is set.
    void scriptFonts(QStringList fonts, bool fail = false)
    {
        // The handler runs after this function has returned, so it captures the list and the flag
        // by value.
        bus.add(QStringLiteral("list_system_fonts"), CommandBus::Runs::Main,
                [fonts, fail](const BusRequest&) -> CommandBus::Prepared {
                    if (fail)
                        return BusResult::failure(QStringLiteral("no fonts here"));
                    Json names = Json::array();
                    for (const QString& name : fonts)
                        names.push_back(name.toStdString());
                    return BusResult::value(std::move(names));
                });
    }

    // Shows the panel on an album whose first spread is a cover. The font handler is registered
    // first, so that it is in place when the panel asks for the list. The window has to be active
    // because many tests depend on keyboard focus, and the final wait keeps a late font answer
    // from arriving in the middle of a test. After a panel.reset() it can be called again with
    // another answer.
    void open(QStringList fonts = {}, bool fail = false)
    {
        scriptFonts(std::move(fonts), fail);
        Album album;
        album.settings = albumSettings();
        album.spreads = SpreadList({coverSpread(), spreadOf({}, {})});
        session.project().loadAlbum(album, QStringLiteral("proj_cover"));
        settle();
        panel = std::make_unique<CoverPropertiesPanel>(services);
        panel->resize(320, 2400);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return panel->installedFontsLoaded(); }));
    }

    // Finds a control by its object name. A missing one is reported with that name through EXPECT,
    // because gtest's ASSERT macros only work in functions returning void; the null pointer still
    // goes back to the caller.
    template <class T = QWidget>
    T* child(const QString& name) const
    {
        T* found = panel->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Number of steps that can be undone. Tests compare it before and after an action to tell a
    // preview, which leaves it alone, from a committed change, which adds one.
    std::size_t steps() const { return session.history().past.size(); }
    // Looks the cover up again on each call, so a check made after an edit or an undo sees the
    // current one.
    const CoverFields& cover() const { return session.activeSpread()->cover; }

    // The rows now in the list widget, after any search filter; panel->installedFonts() is the
    // whole list.
    QStringList listedFonts() const
    {
        QStringList names;
        auto* list = child<QListWidget>(QStringLiteral("coverInstalledFonts"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // A bundled face copied to a file of that name.
    QString fontFile(const QString& name)
    {
        QDirIterator it(QStringLiteral(":/fonts"), QDir::Files);
        EXPECT_TRUE(it.hasNext());
        const QString path = dir.filePath(name);
        // QFile::copy refuses to overwrite, so a file left from an earlier call has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(it.next(), path));
        return path;
    }
};

TEST_F(CoverPanel, ThemeIsAppliedAndClearedAsOneStepEach)
{
    open();
    auto* clear = child<QPushButton>(QStringLiteral("coverClearVibe"));
    EXPECT_FALSE(clear->isVisible());
    auto* card = child<QPushButton>(QStringLiteral("coverThemeCardFineArt"));
    EXPECT_EQ(card->toolTip(), QStringLiteral("Apply the Fine Art vibe to the whole album"));

    QTest::mouseClick(card, Qt::LeftButton);
    // The vibe name lives in the album settings and the back colour on the cover, yet one click
    // that changes both must add a single step.
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(session.settings()->activeVibeName(), std::optional<std::string>("Fine Art"));
    EXPECT_EQ(cover().backColor, std::optional<std::string>("#8a9a89"));
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->toolTip(),
              QStringLiteral("Remove the vibe — white spreads + neutral cover (keeps your photos, logo & title)"));

    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing is a step of its own and not an undo of the first, so the history grows to two.
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(session.settings()->activeVibeName(), std::nullopt);
    EXPECT_FALSE(clear->isVisible());
}

// One control of every kind: a change is one step and undo brings the cover back.
TEST_F(CoverPanel, EveryKindOfControlIsOneUndoableStep)
{
    open();
    // A change to make through the control, and a test that holds only while that change is in
    // effect. The same test is used after the change and again after undo, so it must be false for
    // the cover as open() loads it.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool(const CoverFields&)> changed;
    };
    const std::vector<Case> cases{
        {"text field",
         [this] {
             auto* title = child<QLineEdit>(QStringLiteral("coverTitle"));
             title->setFocus();
             QTest::keyClicks(title, QStringLiteral("Ana & Luis"));
             QTest::keyClick(title, Qt::Key_Return);
         },
         [](const CoverFields& c) { return c.title == std::optional<std::string>("Ana & Luis"); }},
        {"choice", [this] { QTest::mouseClick(child<QPushButton>(QStringLiteral("coverBackSolid")), Qt::LeftButton); },
         [](const CoverFields& c) { return c.backModeOr() == "color"; }},
        {"slider step",
         [this] {
             auto* grain = child<LiveEditSlider>(QStringLiteral("coverGrain"));
             grain->setFocus();
             QTest::keyClick(grain, Qt::Key_Right);
         },
         [](const CoverFields& c) { return c.grain == std::optional<double>(0.02); }},
        {"colour",
         [this] {
             auto* colour = child<ColourButton>(QStringLiteral("coverTextColour"));
             // Two colours before the finish stand for a drag through the colour dialog: both
             // belong to one edit, which keeps the last, #123456.
             Q_EMIT colour->colourChanged(QStringLiteral("#654321"));
             Q_EMIT colour->colourChanged(QStringLiteral("#123456"));
             Q_EMIT colour->editFinished();
         },
         [](const CoverFields& c) { return c.textColor && *c.textColor == std::optional<std::string>("#123456"); }},
        {"weight menu",
         [this] {
             auto* weight = child<QComboBox>(QStringLiteral("coverFontWeight"));
             weight->setFocus();
             QTest::keyClick(weight, Qt::Key_Down);
         },
         [](const CoverFields& c) { return c.fontWeight && *c.fontWeight == std::optional<double>(100); }},
        {"position", [this] { QTest::mouseClick(child<QPushButton>(QStringLiteral("coverPositionTop")), Qt::LeftButton); },
         [this](const CoverFields& c) {
             // The expected height is computed from the same geometry helpers for the current
             // settings, so the test doesn't break when the album size or the layout numbers
             // change.
             return c.textPos && c.textPos->y == titlePositions(coverGeometry(*session.settings(), c)).top.y;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::size_t before = steps();
        test.change();
        settle();
        EXPECT_EQ(steps(), before + 1);
        EXPECT_TRUE(test.changed(cover()));
        // Besides checking undo, this gives the next case the same starting cover, so the cases
        // don't build on each other.
        session.undo();
        EXPECT_FALSE(test.changed(cover()));
    }
}

// Title, event name and date follow the typing on the cover and make one step when left.
TEST_F(CoverPanel, TextFieldsPreviewWhileTypingAndCommitOnceWhenLeft)
{
    open();
    // Pairs each field's object name with a pointer to the cover member it edits, so one loop body
    // can read all three values.
    const struct {
        const char* field;
        std::optional<std::string> CoverFields::*value;
    } cases[] = {{"coverTitle", &CoverFields::title},
                 {"coverEventName", &CoverFields::eventName},
                 {"coverDate", &CoverFields::date}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* edit = child<QLineEdit>(QString::fromLatin1(c.field));
        const std::size_t before = steps();
        edit->setFocus();
        // With the old text selected, the typing replaces it, and the value is exactly "June 12"
        // whatever the field held before.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("June 12"));
        settle();
        EXPECT_EQ(cover().*c.value, std::optional<std::string>("June 12")) << "the cover follows the typing";
        EXPECT_EQ(steps(), before);
        // Focus moving to any other control is what ends the edit. This button is only focused,
        // not clicked, so it adds no change of its own.
        child<QPushButton>(QStringLiteral("coverBackSolid"))->setFocus();
        settle();
        EXPECT_EQ(steps(), before + 1);
        session.undo();
        EXPECT_NE(cover().*c.value, std::optional<std::string>("June 12"));
    }
}

// Sets a custom text colour and an installed font, then picks a preset and checks that it replaces
// both in one step.
TEST_F(CoverPanel, ChoosingAVibeClearsTheCustomFontAndColour)
{
    open({QStringLiteral("Arial")});
    Q_EMIT child<ColourButton>(QStringLiteral("coverTextColour"))->colourChanged(QStringLiteral("#abcdef"));
    auto* list = child<QListWidget>(QStringLiteral("coverInstalledFonts"));
    ASSERT_EQ(list->count(), 1);
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(cover().customFont && *cover().customFont);
    EXPECT_EQ((*cover().customFont)->name, "Arial");
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("coverUseVibeFont"))->isVisible());

    // Counted only now, because the colour and the font chosen above may have added steps of their
    // own.
    const std::size_t before = steps();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("coverVibeFont6")), Qt::LeftButton);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(cover().vibe, std::optional<double>(6));
    // Passes both when the field is unset and when it is set to an empty value, since either means
    // there is no custom font. The text colour is checked in the same way.
    EXPECT_FALSE(cover().customFont && *cover().customFont);
    EXPECT_FALSE(cover().textColor && *cover().textColor);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("coverVibeFont6"))->isChecked());
}

// Zero is a real choice and must stay distinct from an unset opacity, which is also false-like in
// careless code. Home takes the slider to its minimum, and both the stored value and the label
// must then say 0. Turning the shadow off is a separate flag that hides the fields.
TEST_F(CoverPanel, ShadowOpacityZeroStaysZero)
{
    open();
    auto* opacity = child<LiveEditSlider>(QStringLiteral("coverShadowOpacity"));
    opacity->setFocus();
    QTest::keyClick(opacity, Qt::Key_Home);
    EXPECT_EQ(cover().shadowOpacity, std::optional<double>(0.0));
    EXPECT_EQ(child<QLabel>(QStringLiteral("coverShadowOpacityLabel"))->text(), QStringLiteral("Shadow opacity (0%)"));

    QTest::mouseClick(child<QPushButton>(QStringLiteral("coverShadowToggle")), Qt::LeftButton);
    EXPECT_EQ(cover().shadowEnabled, std::optional<bool>(false));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("coverShadowToggle"))->text(), QStringLiteral("Off"));
    EXPECT_FALSE(child(QStringLiteral("coverShadowFields"))->isVisible());
}

TEST(UploadedFontFamily, FromTheFileName)
{
    // The folder and the last extension are dropped, then characters such as brackets and dots,
    // and outer spaces are trimmed: "Brand_Serif-Bold.v2.woff2" becomes "Brand_Serif-Bold.v2" and
    // then "Brand_Serif-Boldv2". The two fallbacks differ: ".otf" has no name at all and gives
    // "Custom", while "(!)" has one that loses every character and gives "CustomFont".
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("My Font (2).otf"), QStringLiteral("My Font 2")},
        {QStringLiteral(".otf"), QStringLiteral("Custom")},
        {QStringLiteral("(!).ttf"), QStringLiteral("CustomFont")},
        {QStringLiteral("/fonts/Brand_Serif-Bold.v2.woff2"), QStringLiteral("Brand_Serif-Boldv2")},
        {QStringLiteral("  Plain  .ttf"), QStringLiteral("Plain")},
    };
    for (const auto& [file, family] : cases)
        EXPECT_EQ(uploadedFontFamily(file), family) << file.toStdString();
}

TEST_F(CoverPanel, UploadedFontBecomesTheCoverFontAndOtherFilesAreRefused)
{
    open();
    // The extension is that of a font but the content is plain text, so only a look at the content
    // can refuse it.
    const QString notAFont = dir.filePath(QStringLiteral("notes.ttf"));
    {
        // The inner scope closes the file, which writes its buffered bytes to disk before the
        // panel reads it.
        QFile file(notAFont);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("these are notes, not a typeface");
    }
    QString chosen = notAFont;
    // The chooser captures the variable by reference, so assigning to it later changes what the
    // next click on the upload button picks.
    panel->setFontFileChooser([&chosen] { return chosen; });
    auto* upload = child<QPushButton>(QStringLiteral("coverUploadFont"));

    QTest::mouseClick(upload, Qt::LeftButton);
    // A refused file must leave neither a step nor a font, only a notice that names the file.
    EXPECT_EQ(steps(), 0u);
    EXPECT_FALSE(cover().customFont && *cover().customFont);
    ASSERT_FALSE(noticeTexts().isEmpty());
    EXPECT_TRUE(noticeTexts().last().contains(QStringLiteral("notes.ttf")));

    chosen = fontFile(QStringLiteral("My Font (2).ttf"));
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(steps(), 1u);
    ASSERT_TRUE(cover().customFont && *cover().customFont);
    EXPECT_EQ((*cover().customFont)->name, "My Font 2");
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // without depending on the encoded font after it.
    EXPECT_EQ((*cover().customFont)->data.rfind("data:font/ttf;base64,", 0), 0u);
    auto* uploaded = child<QLabel>(QStringLiteral("coverUploadedFont"));
    EXPECT_TRUE(uploaded->isVisible());
    EXPECT_EQ(uploaded->text(), QStringLiteral("Uploaded: My Font 2"));

    // Cancelling the chooser changes nothing.
    chosen.clear();
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(steps(), 1u);

    // Saved and opened again, the album still carries the face, and it is registered again.
    session.project().saveToStore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.saves.empty(); }, 5000));
    const SaveCall& saved = store.saves.back();
    // Going through text and back makes the comparison cover what survives being written out, not
    // just the objects in memory.
    const Json record = Json::parse(projectRecord(saved.album, 1000).dump());
    const Album reopened = albumFromRecord(record, saved.album.photos);
    const CoverFields& again = reopened.spreads[0]->cover;
    ASSERT_TRUE(again.customFont && *again.customFont);
    EXPECT_EQ((*again.customFont)->name, "My Font 2");
    EXPECT_EQ((*again.customFont)->data, (*cover().customFont)->data);
    // The result is an optional around a registration: having a value means there was a font to
    // register, and ok() that registering it worked.
    const std::optional<FontRegistration> registered = ensureCoverFont(again);
    ASSERT_TRUE(registered.has_value());
    EXPECT_TRUE(registered->ok()) << registered->error.toStdString();
}

TEST_F(CoverPanel, InstalledFontsAreSortedUniqueAndFilteredBySearch)
{
    // Six names out of order, with Garamond twice, so that sorting and removing duplicates both
    // show: five remain.
    open({QStringLiteral("Garamond"), QStringLiteral("Arial"), QStringLiteral("EB Garamond"), QStringLiteral("Garamond"),
          QStringLiteral("Sugar Script"), QStringLiteral("Verdana")});
    EXPECT_EQ(panel->installedFonts(),
              (QStringList{QStringLiteral("Arial"), QStringLiteral("EB Garamond"), QStringLiteral("Garamond"),
                           QStringLiteral("Sugar Script"), QStringLiteral("Verdana")}));
    auto* search = child<QLineEdit>(QStringLiteral("coverFontSearch"));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search installed fonts…"));
    // The second spelling checks that case and outer spaces are ignored. Matches may lie inside a
    // word, which is why "gar" also finds Sugar Script.
    for (const QString& typed : {QStringLiteral("gar"), QStringLiteral("  GAR ")}) {
        // Key clicks add to what is there, so the field is emptied before each search.
        search->clear();
        QTest::keyClicks(search, typed);
        EXPECT_EQ(listedFonts(),
                  (QStringList{QStringLiteral("EB Garamond"), QStringLiteral("Garamond"), QStringLiteral("Sugar Script")}))
            << typed.toStdString();
    }
    EXPECT_EQ(steps(), 0u) << "searching only filters";
    search->clear();
    EXPECT_EQ(listedFonts().size(), 5);
}

TEST_F(CoverPanel, NoFontListShowsWhy)
{
    // An empty list and a failed request leave the same gap but need different messages. Each
    // round builds a new panel, because the font list is answered while open() runs.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failure" : "empty");
        open({}, fail);
        auto* message = child<QLabel>(QStringLiteral("coverFontMessage"));
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), fail ? QStringLiteral("Couldn't read installed fonts — type the name above.")
                                        : QStringLiteral("No installed fonts found — type the name above."));
        EXPECT_FALSE(child(QStringLiteral("coverInstalledFonts"))->isVisible());
        // The presets still work.
        QTest::mouseClick(child<QPushButton>(QStringLiteral("coverVibeFont3")), Qt::LeftButton);
        EXPECT_EQ(cover().vibe, std::optional<double>(3));
        panel.reset();
    }
}

TEST_F(CoverPanel, LogoFromThePoolSelection)
{
    open();
    auto logo = photo("logo");
    // The album from open() has no photos, so another is loaded whose pool holds the logo; the
    // panel has to follow the change while it is already showing.
    Album album;
    album.settings = albumSettings();
    album.photos = PhotoList(std::vector<PhotoRef>{logo});
    album.spreads = SpreadList({coverSpread()});
    session.project().loadAlbum(album, QStringLiteral("proj_logo"));
    settle();
    session.setPoolSelection({session.photos().front()});
    auto* button = child<QPushButton>(QStringLiteral("coverLogoButton"));
    EXPECT_EQ(button->text(), QStringLiteral("Add logo"));
    EXPECT_FALSE(child(QStringLiteral("coverLogoFields"))->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(cover().logo, nullptr);
    EXPECT_EQ(cover().logo->id, "logo");
    EXPECT_EQ(button->text(), QStringLiteral("Replace logo"));
    EXPECT_TRUE(child(QStringLiteral("coverLogoFields"))->isVisible());

    QTest::mouseClick(child<QPushButton>(QStringLiteral("coverRemoveLogo")), Qt::LeftButton);
    EXPECT_EQ(cover().logo, nullptr);
    // Removing the logo is an edit like the others, so a single undo brings it back.
    session.undo();
    EXPECT_NE(cover().logo, nullptr);
}

TEST_F(CoverPanel, LogoFromAFileChosenInThePicker)
{
    PhotoServices photoServices(session, bus);
    // Set before open() so that the panel is built with photo services available.
    services.photos = &photoServices;
    open();
    const QString file = dir.filePath(QStringLiteral("Studio Logo.png"));
    // The whole image is 120 by 60, a ratio of 2.0, while the painted mark is 100 by 40, or 2.5.
    // The check further down therefore also shows that the transparent margin counts.
    QImage mark(120, 60, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the image is finished before it is saved.
    QPainter(&mark).fillRect(10, 10, 100, 40, Qt::darkBlue);
    ASSERT_TRUE(mark.save(file, "PNG"));

    // Nothing selected in the pool: the picker chooses the file, which joins the pool.
    dialogs.answer({file});
    QTest::mouseClick(child<QPushButton>(QStringLiteral("coverLogoButton")), Qt::LeftButton);
    // The chosen file has to be imported before it can become the logo, so the result is waited
    // for and not read straight after the click.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cover().logo != nullptr; }, 10000));
    EXPECT_EQ(cover().logo->name, "Studio Logo.png");
    EXPECT_EQ(session.photos().size(), 1u);
    EXPECT_NEAR(cover().logo->aspectRatio, 2.0, 0.01);

    // A cancelled picker changes nothing.
    const std::size_t before = steps();
    dialogs.cancelNext();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("coverLogoButton")), Qt::LeftButton);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a late
    // change time to show up.
    QTest::qWait(100);
    EXPECT_EQ(steps(), before);
    // The photo services are local to this test and die before the fixture does, so the panel that
    // may use them goes first and the pointer to them is cleared.
    panel.reset();
    services.photos = nullptr;
}
