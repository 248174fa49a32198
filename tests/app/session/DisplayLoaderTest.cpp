/*
 * Checks how DisplayLoader schedules the making of display copies, and how the finished copies
 * reach the rest of the session. Most tests give the loader scripted jobs: a request starts or
 * queues a job, the test answers or fails it by photo id, and settle() lets the loader handle the
 * outcome before anything is checked. The last test uses real photo services instead, placing an
 * imported JPEG on a spread and checking that the analyser reads its display copy.
 */
#include "session/DisplayLoader.h"

#include "session/PhotoPipelineFixture.h"
#include "session/PhotoServices.h"
#include "session/SpreadBuilders.h"

#include <QPromise>

using namespace quillory;
using namespace quillory::testing;

namespace {

using Answer = std::optional<ImageSource>;

// Jobs that wait until the test answers them, recording the order they started in.
class ScriptedJobs {
public:
    std::vector<std::string> started;

    // The returned function captures this object, so it must outlive the loader that holds the
    // function. Each call records the photo's id and hands back a future that stays unfinished
    // until answer() or fail() is called for that id.
    DisplayLoader::Job job()
    {
        return [this](const PhotoRef& photo) {
            started.push_back(photo->id);
            auto promise = std::make_shared<QPromise<Answer>>();
            // A QPromise has to be started before results can be reported through it.
            promise->start();
            pending_[photo->id] = promise;
            return promise->future();
        };
    }

    // Passing std::nullopt finishes the job without a display copy, which is a success and not a
    // failure.
    void answer(const std::string& id, Answer image)
    {
        auto promise = take(id);
        promise->addResult(std::move(image));
        promise->finish();
    }

    void fail(const std::string& id)
    {
        auto promise = take(id);
        // The exception is stored in the future, so the loader meets it there when it looks at the
        // job's outcome.
        promise->setException(std::make_exception_ptr(PipelineError(QStringLiteral("broken"))));
        promise->finish();
    }

private:
    std::shared_ptr<QPromise<Answer>> take(const std::string& id)
    {
        // at() throws if no job for this id is waiting, so answering a job that hasn't started
        // makes the test fail at once.
        auto promise = pending_.at(id);
        pending_.erase(id);
        return promise;
    }
    std::map<std::string, std::shared_ptr<QPromise<Answer>>> pending_;
};

PhotoRef photo(const std::string& id)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    // The thumbnail bytes spell out the id, so a fallback to the thumbnail can be told from a
    // display copy.
    p->thumbUrl.bytes = toBytes(QByteArray::fromStdString("thumb of " + id));
    return p;
}

ImageSource display(const std::string& text)
{
    ImageSource source;
    source.bytes = toBytes(QByteArray::fromStdString(text));
    return source;
}

std::string textOf(const std::optional<ImageSource>& source)
{
    return source && source->bytes ? toByteArray(source->bytes).toStdString() : "<none>";
}

// Lets the event loop run, so that what the loader does with a finished job has happened before
// the next check.
void settle()
{
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

} // namespace

class DisplayLoaderTest : public ::testing::Test {
protected:
    // Declared before the loader, and so destroyed after it, because the loader's job function
    // points to this object.
    ScriptedJobs jobs;
    // Four processors give a limit of two background jobs, which the tests below count on.
    DisplayLoader loader{jobs.job(), DisplayLoader::backgroundWorkersFor(4)};
};

TEST(DisplayLoaderWorkers, BackgroundWorkersByProcessorCount)
{
    // The limit goes from 1 to 2 at four processors and is still 2 at sixteen; a count of 0 gives
    // 2 as well.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {16, 2}, {0, 2}};
    for (const auto& [processors, workers] : cases)
        EXPECT_EQ(DisplayLoader::backgroundWorkersFor(processors), workers) << processors << " processors";
}

TEST_F(DisplayLoaderTest, BackgroundJobsAreLimitedWhileAPriorityJobCanStillStart)
{
    for (int i = 0; i < 20; ++i)
        loader.requestDisplay(photo(std::string("b").append(std::to_string(i))));
    EXPECT_EQ(jobs.started, (std::vector<std::string>{"b0", "b1"}));
    EXPECT_EQ(loader.runningBackgroundJobs(), 2);

    // Both background places are taken, yet this job starts at once because priority jobs are
    // counted separately.
    loader.requestDisplay(photo("p"), {}, true);
    EXPECT_EQ(loader.runningPriorityJobs(), 1);
    EXPECT_EQ(jobs.started.back(), "p");

    // A finished background job lets the next one in line start, first in first out.
    jobs.answer("b0", display("B0"));
    settle();
    EXPECT_EQ(jobs.started.back(), "b2");
    EXPECT_EQ(loader.runningBackgroundJobs(), 2);
    EXPECT_EQ(textOf(loader.readyDisplayUrl("b0")), "B0");
    // b0, b1, p and b2 have started; the other seventeen still wait.
    EXPECT_EQ(jobs.started.size(), 4u);
}

TEST_F(DisplayLoaderTest, PriorityRequestForAQueuedBackgroundPhotoRunsItAsPriority)
{
    loader.requestDisplay(photo("a"));
    loader.requestDisplay(photo("b"));
    loader.requestDisplay(photo("c"));
    loader.requestDisplay(photo("d"));
    // a and b fill the two places, so c and d are queued.
    ASSERT_EQ(jobs.started.size(), 2u);

    int calls = 0;
    loader.requestDisplay(
        photo("d"), [&] { ++calls; }, true);
    EXPECT_EQ(jobs.started.back(), "d");
    EXPECT_EQ(loader.runningPriorityJobs(), 1);

    // Its place in the background queue is gone: the next background job is c, once.
    jobs.answer("a", display("A"));
    settle();
    EXPECT_EQ(jobs.started, (std::vector<std::string>{"a", "b", "d", "c"}));
    jobs.answer("d", display("D"));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(textOf(loader.readyDisplayUrl("d")), "D");
}

TEST_F(DisplayLoaderTest, ReadyEntriesAreLeftAloneAndListenersCalledOnce)
{
    int first = 0;
    int second = 0;
    int late = 0;
    loader.requestDisplay(photo("a"), [&] { ++first; });
    loader.requestDisplay(photo("a"), [&] { ++second; });
    // Both requests were made while the job was running, so they share it and this one answer
    // serves both listeners.
    jobs.answer("a", std::nullopt);
    settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(textOf(loader.readyDisplayUrl("a")), "thumb of a") << "no display copy: the thumbnail";

    loader.requestDisplay(
        photo("a"), [&] { ++late; }, true);
    settle();
    // The entry was ready already, so a new listener isn't called and even a priority request
    // starts no second job.
    EXPECT_EQ(late, 0);
    EXPECT_EQ(jobs.started.size(), 1u);
}

TEST_F(DisplayLoaderTest, FailureRemovesTheEntrySoALaterRequestStartsAgain)
{
    int called = 0;
    loader.requestDisplay(photo("a"), [&] { ++called; });
    jobs.fail("a");
    settle();
    EXPECT_FALSE(loader.readyDisplayUrl("a"));
    EXPECT_EQ(called, 0);
    // The failed job must give its place back, or later requests would find the limit used up.
    EXPECT_EQ(loader.runningBackgroundJobs(), 0);

    loader.requestDisplay(photo("a"));
    EXPECT_EQ(jobs.started, (std::vector<std::string>{"a", "a"}));
}

TEST_F(DisplayLoaderTest, ResultsForForgottenEntriesAreDropped)
{
    int called = 0;
    loader.requestDisplay(photo("a"), [&] { ++called; });
    loader.requestDisplay(photo("b"));
    loader.requestDisplay(photo("c"));
    loader.forgetDisplay("a");
    loader.forgetDisplay("c"); // still queued: never starts
    // The job for a was already running, so it can't be taken back; its result arrives but is
    // thrown away.
    jobs.answer("a", display("A"));
    settle();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(loader.readyDisplayUrl("a"));
    // A place became free, but c had left the queue, so nothing else started.
    EXPECT_EQ(jobs.started, (std::vector<std::string>{"a", "b"}));

    loader.requestDisplay(photo("a"));
    EXPECT_EQ(jobs.started.back(), "a") << "a new entry, a new job";
}

// ---- Wiring into the session ----------------------------------------------------------------------

using PhotoServicesTest = PhotoPipelineFixture;

TEST_F(PhotoServicesTest, PlacedPhotosGetDisplayCopiesThatTheAnalyserUses)
{
    PhotoServices services(session, bus, 1);
    const QString path = writeJpeg(QStringLiteral("wide.jpg"), 2000, 1000);
    const PhotoRef imported = await(services.pipeline().importFromPath(path, QStringLiteral("wide.jpg"), 0));
    ASSERT_TRUE(imported);

    session.project().startProject(albumSettings());
    session.addPhotos({imported});
    session.changeSpreads(SpreadList({spreadOf({frameAt("l-1", 0, 0, 100, 100, imported)}, {})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.displayLoader().readyDisplayUrl(imported->id).has_value(); }, 10000));
    const ImageSource ready = *services.displayLoader().readyDisplayUrl(imported->id);
    // The 2000 × 1000 original is scaled by 0.7 and keeps its 2:1 shape.
    EXPECT_EQ(decodeBytes(ready.bytes).size(), QSize(1400, 700));

    // The analyser measures the ready display copy, not the thumbnail.
    auto analysedSource = std::make_shared<ImageSource>();
    // The wrapper notes which source the analyser decodes and then decodes it as usual. The shared
    // pointer keeps that note alive for as long as the decoder holds on to it.
    session.layout().photoAnalyser().setDecoder([analysedSource](const ImageSource& source) {
        *analysedSource = source;
        return decodeForAnalysis(source);
    });
    const PhotoRef analysed = await(session.layout().photoAnalyser().analysePhoto(imported));
    EXPECT_DOUBLE_EQ(analysed->aspectRatio, 2.0);
    EXPECT_EQ(analysedSource->bytes, ready.bytes);
}
