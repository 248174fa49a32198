#pragma once
// The pipette: samples the colour of the screen under the pointer while the user moves it,
// until a click takes the final sample, or the right button or Escape cancels.
//
// While it runs, a transparent layer covers the whole window (the pointer moves over the
// application's own pictures as well) and an application-wide key filter takes Escape before
// any other key handler. Samples while the pointer moves are throttled to one every 40 ms and
// dropped while a request is in flight; the final sample waits for the request in flight and
// then asks once more. On Apple systems no layer is shown: one final sample is taken on the
// next turn of the event loop.

#include <QElapsedTimer>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillory {

class CommandBus;

class ScreenSampler : public QObject {
    Q_OBJECT
public:
    // Answers "#" and six hexadecimal digits, or fails with an exception whose text is shown.
    using SampleFunction = std::function<QFuture<QString>()>;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kThrottleMs = 40;
    static QString overlayLabel() { return QStringLiteral("Click anywhere to sample a colour; press Escape to cancel"); }

    explicit ScreenSampler(SampleFunction sample = {}, QObject* parent = nullptr);
    ~ScreenSampler() override;

    bool canSample() const { return bool(sample_); }
    void setSampleFunction(SampleFunction sample) { sample_ = std::move(sample); }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Starts sampling over `window` (the layer covers it); the throttle starts afresh.
    void start(QWidget* window);
    bool isActive() const { return active_; }
    // A sample request was sent and its answer has not been taken yet.
    bool hasRequestInFlight() const { return inFlight_; }
    // The covering layer while sampling (none on Apple systems or when not sampling).
    QWidget* overlay() const;

    // A pointer movement (`final` false) or the click that ends sampling (`final` true).
    void takeSample(bool final);
    // The right button or Escape: sampling stops and answers still on their way are dropped.
    void cancel();

Q_SIGNALS:
    void sampled(const QString& colour);
    void failed(const QString& message);
    // Sampling was cancelled; the colour from before it should come back.
    void cancelled();
    // The final sample completed (successfully or not) and sampling ended.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send(bool final);
    void answered(const QFuture<QString>& answer, int generation, bool final);
    void stop();

    SampleFunction sample_;
    Clock clock_;
    QElapsedTimer steady_;
    bool active_ = false;
    bool finishing_ = false;    // the final sample was asked for
    bool finalWaiting_ = false; // ... and waits for the request in flight
    bool inFlight_ = false;
    std::optional<qint64> lastSampleAt_;
    int generation_ = 0;
    QPointer<QWidget> overlay_;
};

// The pipette's sample through the host's `sample_screen_color` command.
ScreenSampler::SampleFunction screenSampleOverBus(CommandBus& bus);

} // namespace quillory
