/*
 * Runs one sampling session at a time as a small state machine. Pointer events on the overlay call
 * `takeSample`, which drops, postpones or sends a request; `send` passes the answer to `answered`,
 * which emits the colour or the failure and ends the session after the final one. `active_`,
 * `finishing_`, `finalWaiting_` and `inFlight_` describe the session, and `generation_` tells its
 * answers from those of earlier ones. Every ending goes through `stop`, which puts back the event
 * filter, the mouse grab and the overlay.
 */
#include "ui/colour/ScreenSampler.h"

#include "bus/CommandBus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace quillory {

namespace {

// The transparent layer over the window while sampling: movements sample, a left click
// takes the final sample, the right button cancels.
class SamplingOverlay : public QWidget {
public:
    SamplingOverlay(ScreenSampler& sampler, QWidget* window)
        : QWidget(window)
        , sampler_(sampler)
    {
        setObjectName(QStringLiteral("colourSamplingOverlay"));
        setAccessibleName(ScreenSampler::overlayLabel());
        setToolTip(ScreenSampler::overlayLabel());
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(window->rect());
        // The overlay is a child outside any layout, so it has to watch the window to follow its
        // size.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        event->accept();
        sampler_.takeSample(false);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            sampler_.takeSample(true);
        else if (event->button() == Qt::RightButton)
            sampler_.cancel();
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    // Accepted key presses do not travel on to the parent window while the overlay has the focus.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }

private:
    ScreenSampler& sampler_;
};

} // namespace

ScreenSampler::ScreenSampler(SampleFunction sample, QObject* parent)
    : QObject(parent)
    , sample_(std::move(sample))
{
    steady_.start();
    clock_ = [this] { return steady_.elapsed(); };
}

ScreenSampler::~ScreenSampler()
{
    // Only cleans up: neither `cancelled` nor `finished` is emitted on destruction.
    if (active_)
        stop();
}

QWidget* ScreenSampler::overlay() const
{
    return overlay_.data();
}

void ScreenSampler::start(QWidget* window)
{
    if (active_ || !sample_)
        return;
    active_ = true;
    finishing_ = false;
    finalWaiting_ = false;
    lastSampleAt_.reset();
    // Answers of an earlier run belong to it.
    ++generation_;
    inFlight_ = false;
    // Installed last, this filter sees Escape before every other one.
    qApp->installEventFilter(this);
#ifdef Q_OS_MACOS
    Q_UNUSED(window);
    // The session may be cancelled, or cancelled and started again, before this runs; the captured
    // generation keeps an old call from sampling for a new session.
    QTimer::singleShot(0, this, [this, generation = generation_] {
        if (active_ && generation == generation_)
            takeSample(true);
    });
#else
    if (window) {
        overlay_ = new SamplingOverlay(*this, window);
        overlay_->show();
        overlay_->raise();
        overlay_->setFocus(Qt::OtherFocusReason);
        // Movements and clicks outside the window sample as well where the system allows it.
        if (window->isVisible() && !QGuiApplication::platformName().startsWith(QLatin1String("offscreen")))
            overlay_->grabMouse();
    }
#endif
}

void ScreenSampler::takeSample(bool final)
{
    if (!active_ || finishing_)
        return;
    if (!final) {
        if (inFlight_)
            return;
        // Time counts from when the last request was sent, not from its answer: after one sent at
        // 100 ms, a movement at 130 is dropped and one at 140 may be sent if the answer has
        // arrived.
        if (lastSampleAt_ && clock_() - *lastSampleAt_ < kThrottleMs)
            return;
        send(false);
        return;
    }
    // Set before anything is sent, so later movements and further clicks are ignored while the
    // final answer is pending.
    finishing_ = true;
    if (inFlight_)
        finalWaiting_ = true;
    else
        send(true);
}

void ScreenSampler::send(bool final)
{
    lastSampleAt_ = clock_();
    inFlight_ = true;
    const int generation = generation_;
    // With `this` as context the continuation runs in this object's thread, where it may touch the
    // state and emit signals.
    sample_().then(this, [this, generation, final](const QFuture<QString>& answer) { answered(answer, generation, final); });
}

void ScreenSampler::answered(const QFuture<QString>& answer, int generation, bool final)
{
    // An answer from a stopped session must return before `inFlight_` is cleared, or it would
    // release the request of the session that followed.
    if (generation != generation_ || !active_)
        return;
    inFlight_ = false;
    std::optional<QString> colour;
    QString failure;
    try {
        // `result` rethrows the exception held by a failed future, which is how the error text
        // gets here.
        colour = answer.result();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("Could not sample this pixel");
    }
    if (colour)
        Q_EMIT sampled(*colour);
    else
        Q_EMIT failed(failure);
    if (final) {
        // The state is reset before the signal, so a slot on `finished` can call `start` again.
        stop();
        Q_EMIT finished();
    } else if (finalWaiting_) {
        // The click came while a movement's sample was under way; its answer has been reported
        // above, and now the final request goes out.
        finalWaiting_ = false;
        send(true);
    }
}

void ScreenSampler::cancel()
{
    if (!active_)
        return;
    stop();
    Q_EMIT cancelled();
}

void ScreenSampler::stop()
{
    active_ = false;
    finishing_ = false;
    finalWaiting_ = false;
    inFlight_ = false;
    // Requests cannot be called back, so the new number makes their answers fail the check in
    // `answered`.
    ++generation_;
    qApp->removeEventFilter(this);
    if (overlay_) {
        if (QWidget::mouseGrabber() == overlay_)
            overlay_->releaseMouse();
        overlay_->hide();
        // `stop` can be reached from the overlay's own mouse handler through `cancel`, so deleting
        // it at once would destroy an object whose method is still running.
        overlay_->deleteLater();
        overlay_.clear();
    }
}

bool ScreenSampler::eventFilter(QObject* watched, QEvent* event)
{
    if (active_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Qt sends this event before matching shortcuts; accepting it makes Escape arrive as a key
        // press, which then cancels below.
        if (event->type() == QEvent::ShortcutOverride) {
            // Escape is ours: delivered as a key press, not as anybody's shortcut.
            event->accept();
            return true;
        }
        cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

ScreenSampler::SampleFunction screenSampleOverBus(CommandBus& bus)
{
    // The bus is captured by reference and must outlive the returned function.
    return [&bus] {
        return bus.invoke(QStringLiteral("sample_screen_color")).then([](const BusResult& result) -> QString {
            if (result.isError())
                throw std::runtime_error(result.error.toStdString());
            // Exceptions thrown here are stored in the future and surface in `answered` as the
            // text of `failed`.
            if (!result.json.is_string())
                throw std::runtime_error("Could not sample this pixel");
            return QString::fromStdString(result.json.get<std::string>());
        });
    };
}

} // namespace quillory
