/*
 * Turns key presses in one window into session and view actions before the focused control gets
 * them. An application-wide filter narrows the events to key presses on widgets of that window and
 * hands them to handle(), whose answer decides whether the key travels on. handle() is a chain of
 * early returns, so the order of its checks is the priority of the shortcuts. Two focus tests
 * divide the chain: isTextEntry() guards undo and redo, and the wider isTyping() guards what
 * follows it.
 */
#include "ui/designer/ShellKeyboard.h"

#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "session/DesignerSession.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace quillory {

namespace {

bool hasMod(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
#ifdef Q_OS_MACOS
    // On Apple systems Qt by default reports Command as ControlModifier and the Control key as
    // MetaModifier, so either one counts.
    return mods.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
#else
    return mods.testFlag(Qt::ControlModifier);
#endif
}

// The key of `letter` (lower case), or the typed character lower-cased.
bool isLetter(const QKeyEvent& event, char letter)
{
    // Qt's letter codes run on from Key_A, so 'd' gives Key_A + 3, which is Key_D. This holds only
    // for lower-case a to z.
    if (event.key() == Qt::Key_A + (letter - 'a'))
        return true;
    const QString typed = event.text().toLower();
    return typed.size() == 1 && typed.at(0) == QLatin1Char(letter);
}

// Text inputs, drop-down lists and text areas keep their keys.
bool isTyping(const QWidget* focus)
{
    // The focus may be on an inner part of a control, so the parents are searched too, up to the
    // window. Null focus gives false.
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
            || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Controls that take typed text and keep their own undo: undo and redo of the window wait
// while one of them has the focus; a drop-down list, a slider or a button do not hold them.
bool isTextEntry(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
        // The nearest combo box settles the answer: an editable one holds text with its own undo,
        // a plain list does not.
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->isEditable();
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

ShellKeyboard::ShellKeyboard(ScreenServices& services, QWidget* window)
    : QObject(window)
    , services_(services)
    , window_(window)
{
    // Keys go to the focused control first; an application filter sees them before it does.
    qApp->installEventFilter(this);
}

ShellKeyboard::~ShellKeyboard()
{
    // qApp is null once the application object is gone, as can happen at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ShellKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The filter sees events for the application's other objects too. Window handles are not
    // widgets and get the key before the widget does; the cast skips them, and the window test
    // leaves dialogs alone.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    return handle(*static_cast<QKeyEvent*>(event));
}

bool ShellKeyboard::handle(const QKeyEvent& event)
{
    DesignerSession& session = services_.session;
    DesignerViewState& view = services_.view;
    const bool mod = hasMod(event);
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);

    // Saving stands before the album and focus checks, so neither can hold it back.
    if (mod && isLetter(event, 's')) {
        session.project().saveToStore();
        return true;
    }
    // With no photo shown, Escape and Space fall through to the later checks, where Space can open
    // the quick-look.
    if (view.quickLookPhoto() && (event.key() == Qt::Key_Escape || event.key() == Qt::Key_Space)) {
        view.setQuickLookPhoto(nullptr);
        return true;
    }
    if (!session.hasAlbum())
        return false;
    if (!isTextEntry(QApplication::focusWidget())) {
        // Shift is ruled out here because MOD+Shift+Z means redo below.
        if (mod && !shift && isLetter(event, 'z')) {
            session.undo();
            return true;
        }
        if (mod && (isLetter(event, 'y') || (shift && isLetter(event, 'z')))) {
            session.redo();
            return true;
        }
    }
    if (isTyping(QApplication::focusWidget()))
        return false;

    if (mod && isLetter(event, 'd')) {
        Q_EMIT duplicateSpreadRequested(session.activeIndex());
        return true;
    }
    if (alt && (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right)) {
        const int length = int(session.spreads().size());
        const int index = session.activeIndex();
        // The index is clamped: with five spreads, Right at index 4 stays at 4 and Left at 0 stays
        // at 0. The key counts as taken even then.
        session.setActiveIndex(event.key() == Qt::Key_Left ? std::max(0, index - 1) : std::min(length - 1, index + 1));
        return true;
    }
    // This stands before the editor's keys, so while pool photos are selected Delete removes those
    // and not the editor's frames.
    if ((event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) && !session.poolSelection().isEmpty()) {
        session.deleteSelectedPhotos();
        return true;
    }
    // The handler is empty until setEditorKeys() is called, hence the test before the call.
    if (editorKeys_ && editorKeys_(event))
        return true;
    // Space presses a focused button (a swatch, a template): keyboard users need it.
    if (event.key() == Qt::Key_Space && !mod && !alt && !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        const PhotoRef photo = view.editorPhoto()                  ? view.editorPhoto()
                               : session.poolSelection().isEmpty() ? PhotoRef()
                                                                   : session.poolSelection().last();
        if (!photo)
            return false;
        view.setQuickLookPhoto(photo);
        return true;
    }
    return false;
}

} // namespace quillory
