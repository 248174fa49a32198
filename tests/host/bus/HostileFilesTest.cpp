// Files and paths no one should trust, met through the bus: special files, folders, huge
// sparse files, NUL characters, names that are not UTF-8 and commands that throw.
#include "bus/BusFixture.h"
#include "files/MappedFile.h"
#include "files/NativeFile.h"
#include "files/SystemPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

using HostileFiles = BusFixture;

// The conversion keeps an embedded NUL, because std::string carries its length; the NUL test below
// depends on that.
Json argsWithPath(const char* key, const QString& path)
{
    Json args = Json::object();
    args[key] = path.toStdString();
    return args;
}

TEST_F(HostileFiles, SpecialFilesAreRefusedWithoutWaitingOrGrowing)
{
    // A plain open of a pipe for reading waits until a writer appears, and none does here.
    // /dev/zero has the opposite trouble: it can be opened, but reading it never reaches an end.
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(path("folder"));
    const struct {
        QString path;
        const char* error;
    } cases[] = {
        {fifo, "not a regular file"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {path("folder"), "Is a directory (os error 21)"},
    };
    // The same path goes in through the file classes, two commands that take a path and the open
    // dialog, and each must give the same text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(NativeFile::open(c.path, NativeFile::Mode::Read, &error).isOpen());
        EXPECT_EQ(error, c.error);
        MappedFile::open(c.path, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(errorOf(call("read_file_bytes", BusPayload::json(argsWithPath("path", c.path)))), c.error);
        Json renditionArgs = argsWithPath("path", c.path);
        renditionArgs["thumbMax"] = 100;
        renditionArgs["displayMax"] = 0;
        EXPECT_EQ(errorOf(call("import_renditions", BusPayload::json(renditionArgs))), c.error);
        // The answer has to be queued before begin_open, which takes its path from the dialog.
        dialogs.answer({c.path});
        EXPECT_EQ(errorOf(call("begin_open")), c.error);
    }
}

TEST_F(HostileFiles, ReadChunkOfAHugeSparseFileIsBounded)
{
    const QString big = path("big.album");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(100) << 30)); // sparse: no disk space used
    }
    dialogs.answer({big});
    EXPECT_EQ(call("begin_open").json, Json(std::uint64_t(100) << 30));
    // The file holds 107374182400 bytes, so this length lies within it and only the limit per
    // read, 1 << 30, can refuse it. The refusal leaves the file open, as the next read shows.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":50000000000})")),
              "a chunk of 50000000000 bytes is more than one read may take (1073741824 bytes)");
    EXPECT_EQ(call("read_chunk", R"({"len":3})").bytes, QByteArray(3, '\0'));
    call("end_open");

    // A length past the end allocates only what arrives.
    writeFile("small.album", "abc");
    dialogs.answer({path("small.album")});
    call("begin_open");
    // This length is below the limit of 1073741824, so it gets as far as reading and fails there
    // because the file has just 3 bytes.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":1000000000})")), "failed to fill whole buffer");
}

TEST_F(HostileFiles, PathsWithANulCharacterTouchNothing)
{
    // The file must exist: code that stopped at the NUL would then find real.album and succeed,
    // and the checks below would notice.
    writeFile("real.album", "data");
    const QString cut = path("real.album") + QChar(u'\0') + QStringLiteral("tail");
    const std::string invalid = "Invalid argument (os error 22)";

    Json versions = Json::object();
    versions["paths"] = Json::array({cut.toStdString()});
    // A path that cannot be used is left out of the answer; the command as a whole does not fail.
    EXPECT_EQ(call("file_versions", BusPayload::json(versions)).json, Json::array());
    EXPECT_EQ(errorOf(call("read_file_bytes", BusPayload::json(argsWithPath("path", cut)))), invalid);
    Json renditionArgs = argsWithPath("path", cut);
    renditionArgs["thumbMax"] = 100;
    renditionArgs["displayMax"] = 0;
    EXPECT_EQ(errorOf(call("import_renditions", BusPayload::json(renditionArgs))), invalid);

    // Hidden files are listed too, so a temporary file with a leading dot would also show up as a
    // difference.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    dialogs.answer({path("new.album") + QChar(u'\0') + QStringLiteral("x")});
    EXPECT_EQ(errorOf(call("begin_save", R"({"defaultName":"new.album"})")), invalid);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before) << "nothing is left behind";
}

TEST_F(HostileFiles, NamesThatAreNotUtf8AreReadByTheirBytes)
{
    // Every byte sequence survives the trip into a text path and back.
    const QByteArray samples[] = {"plain.jpg", "caf\xc3\xa9.jpg",        "\xff\xfe.jpg",
                                  "a\xc3(b",   "\xed\xa0\x80 surrogate", "\xf0\x9f\x93\xb7.jpg"};
    for (const QByteArray& sample : samples)
        EXPECT_EQ(systemPath(pathFromSystem(sample)), sample) << sample.toHex().toStdString();

    // The name is put together as raw bytes and created with the system call, so the file exists
    // under exactly these bytes whatever the text conversion does.
    const QByteArray name = QFile::encodeName(dir.path()) + "/photo-\xff.jpg";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "bytes", 5), 5);
    ::close(fd);
    QByteArray read;
    // An empty text means success here; the content arrives through the second argument.
    EXPECT_EQ(readWholeFile(pathFromSystem(name), read), QString());
    EXPECT_EQ(read, QByteArray("bytes"));
}

TEST_F(HostileFiles, ACommandThatThrowsAnswersItsFailure)
{
    // A handler runs in two stages, and this one throws in the first, before there is any work to
    // return. The return type is spelled out because a body that only throws would be deduced as
    // void.
    bus.add(QStringLiteral("throws_here"), CommandBus::Runs::Main,
            [](const BusRequest&) -> CommandBus::Prepared { throw std::bad_alloc(); });
    // Here the handler succeeds and the function it returned throws, which gives a different
    // prefix in the error.
    bus.add(QStringLiteral("throws_later"), CommandBus::Runs::Background,
            [](const BusRequest&) -> CommandBus::Prepared { return []() -> BusResult { throw std::runtime_error("broken"); }; });
    EXPECT_EQ(errorOf(call("throws_here")), "command throws_here failed: out of memory");
    EXPECT_EQ(errorOf(call("throws_later")), "background task failed: broken");
}

} // namespace
