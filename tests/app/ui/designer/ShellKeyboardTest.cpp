/*
 * Checks which shortcuts the designer window takes for itself and which it leaves to the focused
 * widget. The tests send keys to a text field and to a plain focusable view, then compare what
 * changed in the session, the store and the view state. openDesigner() has to run before either
 * widget is used, because both pointers are null until then. The last test passes events straight
 * to the keyboard handler, whose return value tells whether an event was taken.
 */
#include "ShellFixture.h"

#include "ui/designer/QuickLookOverlay.h"
#include "ui/designer/ShellKeyboard.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

using namespace quillory;
using namespace quillory::testing;

namespace {

class ShellKeys : public ShellFixture {
protected:
    QLineEdit* field = nullptr; // a text field inside the designer, as the properties panel has
    QWidget* canvas = nullptr;  // a focusable view that is no text input

    // The album is opened first, since designer() is filled here and there is no designer to work
    // with on the welcome screen. settle() comes last so that the new widgets are in place before
    // a test gives them the focus.
    void openDesigner()
    {
        openAlbum();
        canvas = new QWidget();
        canvas->setObjectName(QStringLiteral("canvasStandIn"));
        // A plain QWidget refuses the focus by default; without this policy setFocus() in press()
        // would do nothing.
        canvas->setFocusPolicy(Qt::StrongFocus);
        designer()->setWorkspace(canvas);
        field = new QLineEdit();
        field->setObjectName(QStringLiteral("titleField"));
        designer()->setPropertiesPanel(field);
        settle();
    }

    // Moves the focus before sending the key, so that a rule depending on the focused widget sees
    // the same widget that receives the event.
    void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }

    // Adds the photo to the pool but does not select it; a test that needs a selection sets it
    // with the returned reference.
    PhotoRef pooled(const std::string& id)
    {
        PhotoRef p = photo(id);
        session.addPhotos({p});
        return p;
    }
};

} // namespace

TEST_F(ShellKeys, SaveIsTakenEverywhereAlsoWhileTyping)
{
    openDesigner();
    press(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(store.saves.size(), 1u);
    EXPECT_TRUE(field->text().isEmpty()) << "the key does not reach the field";
    press(canvas, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(store.saves.size(), 2u);

    // On the welcome screen there is nothing to save, and the key is still taken.
    session.project().goHome();
    // Counted after goHome(), so that a save made while leaving the album is not taken for an
    // effect of the key.
    const size_t saves = store.saves.size();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(store.saves.size(), saves);
}

TEST_F(ShellKeys, HistoryKeysLeaveTextFieldsAlone)
{
    openDesigner();
    addSpread();
    addSpread();
    // The opened album brings one spread and the two calls add two. The table below counts from 3,
    // so a different start ends the test here.
    ASSERT_EQ(session.spreads().size(), 3u);

    press(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.spreads().size(), 3u) << "MOD+Z in a text field is the field's own undo";

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        size_t spreadsAfter;
    };
    // The rows build on each other: every row starts from the count the row before it left, so
    // they can't be reordered. Undo goes 3, 2, 1 and stays at 1; redo by either key goes 2, 3 and
    // stays at 3; a plain Z changes nothing.
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 2}, {Qt::Key_Z, Qt::ControlModifier, 1},
        {Qt::Key_Z, Qt::ControlModifier, 1}, // nothing left to undo
        {Qt::Key_Y, Qt::ControlModifier, 2}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Y, Qt::ControlModifier, 3}, // nothing left to redo
        {Qt::Key_Z, Qt::NoModifier, 3},
    };
    for (const Case& c : cases) {
        press(canvas, c.key, c.modifiers);
        EXPECT_EQ(session.spreads().size(), c.spreadsAfter) << "key " << c.key << " modifiers " << c.modifiers.toInt();
    }

    // Text areas and editable lists keep their own undo.
    auto* area = new QPlainTextEdit();
    designer()->setPropertiesPanel(area);
    press(area, Qt::Key_Z, Qt::ControlModifier);
    auto* editable = new QComboBox();
    editable->setEditable(true);
    designer()->setPropertiesPanel(editable);
    press(editable, Qt::Key_Z, Qt::ControlModifier);
    // Both added spreads can still be undone at this point, so a shortcut that slipped past either
    // widget would show up as 2 or 1.
    EXPECT_EQ(session.spreads().size(), 3u);

    // A drop-down list or a slider that kept the focus after a choice holds no undo of its
    // own: the window's undo and redo still work there.
    auto* list = new QComboBox();
    list->addItems({"a", "b"});
    designer()->setPropertiesPanel(list);
    press(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.spreads().size(), 2u);
    auto* slider = new QSlider(Qt::Horizontal);
    designer()->setPropertiesPanel(slider);
    // Redoes the step just undone from the list, taking the count from 2 back to 3.
    press(slider, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(session.spreads().size(), 3u);
}

TEST_F(ShellKeys, SpreadKeysMoveAndDuplicate)
{
    openDesigner();
    addSpread();
    addSpread();
    // The shortcut only asks for the copy through this signal, so the test looks at the request
    // and its spread index, not at the number of spreads.
    QSignalSpy duplicate(window.keyboard(), &ShellKeyboard::duplicateSpreadRequested);

    press(canvas, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(session.activeIndex(), 1);
    press(canvas, Qt::Key_Right, Qt::AltModifier);
    press(canvas, Qt::Key_Right, Qt::AltModifier);
    // Three presses from index 0 would reach 3 without a limit; with three spreads the last index
    // is 2.
    EXPECT_EQ(session.activeIndex(), 2) << "the last spread is as far as it goes";
    press(canvas, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(duplicate.count(), 1);
    EXPECT_EQ(duplicate.at(0).at(0).toInt(), 2);
    // One press more than the two steps from index 2 to 0, to check that the lower end holds as
    // well.
    press(canvas, Qt::Key_Left, Qt::AltModifier);
    press(canvas, Qt::Key_Left, Qt::AltModifier);
    press(canvas, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(session.activeIndex(), 0);

    // The active spread is 0 here with two more to its right, so a shortcut taken from the field
    // would be visible as index 1.
    press(field, Qt::Key_Right, Qt::AltModifier);
    press(field, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(session.activeIndex(), 0);
    EXPECT_EQ(duplicate.count(), 1);
}

TEST_F(ShellKeys, DeleteTakesTheSelectedPhotosOnly)
{
    openDesigner();
    const PhotoRef a = pooled("a");
    const PhotoRef b = pooled("b");

    press(canvas, Qt::Key_Delete);
    EXPECT_EQ(session.photos().size(), 2u) << "nothing selected, nothing deleted";

    session.setPoolSelection({a});
    press(field, Qt::Key_Backspace);
    EXPECT_EQ(session.photos().size(), 2u) << "Backspace in a field edits the field";
    press(canvas, Qt::Key_Backspace);
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(session.photos().size(), 1u);
    EXPECT_EQ(session.photos()[0], b);

    session.setPoolSelection({b});
    press(canvas, Qt::Key_Delete);
    EXPECT_TRUE(session.photos().empty());
}

TEST_F(ShellKeys, SpaceOpensQuickLookAndEscapeOrSpaceCloseIt)
{
    openDesigner();
    press(canvas, Qt::Key_Space);
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr) << "no editor photo and no selection: nothing happens";

    const PhotoRef a = pooled("a");
    const PhotoRef b = pooled("b");
    // The order matters: b is last in the selection and is the one expected to open.
    session.setPoolSelection({a, b});
    press(canvas, Qt::Key_Space);
    EXPECT_EQ(viewState.quickLookPhoto(), b) << "the last selected photo";
    EXPECT_TRUE(window.quickLook()->isVisible());

    // Closing works from a text field too.
    press(field, Qt::Key_Escape);
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr);
    EXPECT_FALSE(window.quickLook()->isVisible());

    // The editor photo comes first.
    viewState.setEditorPhoto(a);
    // The selection still ends with b, so getting a here shows that the editor photo wins over it.
    press(canvas, Qt::Key_Space);
    EXPECT_EQ(viewState.quickLookPhoto(), a);
    // While the preview is open, Space closes it even from a text field and is not typed. The same
    // key a few lines further down, with the preview closed, does reach the field.
    press(field, Qt::Key_Space);
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr);
    EXPECT_TRUE(field->text().isEmpty());

    // Space in a field types a space.
    press(field, Qt::Key_Space);
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr);
    EXPECT_EQ(field->text(), QStringLiteral(" "));

    // Space on a focused button presses the button.
    auto* swatch = new QPushButton(QStringLiteral("Swatch"), canvas);
    swatch->setFocusPolicy(Qt::StrongFocus);
    swatch->show();
    int pressed = 0;
    QObject::connect(swatch, &QPushButton::clicked, [&pressed] { ++pressed; });
    // The editor photo has not been reset by the test, so a Space that got past the button would
    // have a photo to open.
    press(swatch, Qt::Key_Space);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr);
}

TEST_F(ShellKeys, WithoutAnAlbumOnlySaveIsTaken)
{
    ASSERT_FALSE(session.hasAlbum());
    QSignalSpy duplicate(window.keyboard(), &ShellKeyboard::duplicateSpreadRequested);
    // Built by hand because QTest::keyClick() does not report whether the handler took the key.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QKeyEvent dup(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.keyboard()->handle(undo));
    EXPECT_FALSE(window.keyboard()->handle(dup));
    EXPECT_TRUE(window.keyboard()->handle(save));
    EXPECT_EQ(duplicate.count(), 0);
    // A letter matches by the typed character as well as by its key.
    openAlbum();
    // The key code is unknown and only the text says "S", so a handler that looked at key() alone
    // would refuse this event.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier, QStringLiteral("S"));
    EXPECT_TRUE(window.keyboard()->handle(typed));
}
