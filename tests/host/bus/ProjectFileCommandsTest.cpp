/*
 * Sends save, open, file-version and PDF commands through the fixture's call() and checks the
 * answer against the files on disk and the dialogs shown. A dialog's reply is queued first, with
 * answer() for a path or cancelNext() for a cancel, and the next command that asks for a file uses
 * it. A save runs from begin_save or begin_pdf_save through write_chunk to end_save or
 * abandon_save. A read runs from begin_open or begin_open_path through read_chunk to end_open. The
 * open file is kept between commands, so the order of calls matters.
 */
#include "bus/BusFixture.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quillory;
using namespace quillory::testing;

using ProjectFileCommands = BusFixture;

TEST_F(ProjectFileCommands, SaveChannelCreatesTheFileAndAppendsChunks)
{
    dialogs.answer({path("Summer.album")});
    EXPECT_EQ(call("begin_save", R"({"defaultName":"Summer.album"})").json, "Summer");
    // Stops the test here when no dialog was shown, because the next lines index the first one.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].proposedName, "Summer.album");
    EXPECT_EQ(dialogs.shown()[0].filter.name, "Quillory project");
    EXPECT_EQ(dialogs.shown()[0].filter.extensions, QStringList{"album"});
    EXPECT_TRUE(QFileInfo::exists(path("Summer.album")));
    // The target already exists, still empty, before the first chunk arrives.
    EXPECT_EQ(QFileInfo(path("Summer.album")).size(), 0);

    EXPECT_TRUE(call("write_chunk", BusPayload::bytes("0123456789ab")).json.is_null());
    EXPECT_TRUE(call("write_chunk", BusPayload::bytes("xyz")).json.is_null());
    // An empty chunk is accepted and adds nothing, so the file ends up with 12 + 3 + 0 = 15 bytes.
    EXPECT_TRUE(call("write_chunk", BusPayload::bytes("")).json.is_null());
    EXPECT_TRUE(call("end_save").json.is_null());
    EXPECT_EQ(readFile("Summer.album"), QByteArray("0123456789abxyz"));
    // Ending a save twice is harmless, whereas writing with no save open is an error.
    EXPECT_TRUE(call("end_save").json.is_null());
    EXPECT_EQ(errorOf(call("write_chunk", BusPayload::bytes("late"))), "no save file open");
    // QDir::Hidden lists dot files too, so a temporary with a hidden name would also fail this
    // comparison.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Summer.album"}) << "no temporary left";
}

TEST_F(ProjectFileCommands, SaveAnswersTheChosenStem)
{
    // Each pair is the typed name and the expected answer. Only the last extension is dropped, so
    // "trip.final.album" gives "trip.final"; ".album" has nothing before its dot and stays whole.
    const std::pair<const char*, const char*> cases[] = {{"Trip", "Trip"},
                                                         {"trip.final.album", "trip.final"},
                                                         {".album", ".album"}};
    for (const auto& [typed, stem] : cases) {
        dialogs.answer({path(typed)});
        EXPECT_EQ(call("begin_save", R"({"defaultName":"x.album"})").json, stem) << typed;
        call("end_save");
    }
    EXPECT_TRUE(QFileInfo::exists(path("Trip.album"))) << "the dialog adds the default extension";

    dialogs.cancelNext();
    EXPECT_TRUE(call("begin_save", R"({"defaultName":"x.album"})").json.is_null());
    // A cancelled dialog answers null rather than an error and leaves no save open.
    EXPECT_EQ(errorOf(call("write_chunk", BusPayload::bytes("a"))), "no save file open");

    dialogs.answer({path("missing-folder/out.album")});
    const std::string error = errorOf(call("begin_save", R"({"defaultName":"x.album"})"));
    // The folder does not exist, so begin_save itself reports the failure; it is not put off until
    // the first chunk.
    EXPECT_EQ(error, "No such file or directory (os error 2)");
}

TEST_F(ProjectFileCommands, AnExistingFileKeepsItsContentsUntilTheSaveCompletes)
{
    writeFile("Keep.album", "previous contents");
    dialogs.answer({path("Keep.album")});
    call("begin_save", R"({"defaultName":"Keep.album"})");
    call("write_chunk", BusPayload::bytes("half of a new"));
    // Chunks stay invisible under the target's name until end_save succeeds.
    EXPECT_EQ(readFile("Keep.album"), QByteArray("previous contents"));

    // Another save begins before this one ended: the unfinished one is dropped.
    dialogs.answer({path("Other.album")});
    call("begin_save", R"({"defaultName":"Other.album"})");
    EXPECT_EQ(readFile("Keep.album"), QByteArray("previous contents"));
    call("end_save");

    // A write that fails part way leaves the previous contents.
    dialogs.answer({path("Keep.album")});
    call("begin_save", R"({"defaultName":"Keep.album"})");
    call("write_chunk", BusPayload::bytes("0123"));
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again afterwards.
    rlimit small = original;
    // The four bytes "0123" fit under 8, but the next twelve would bring the file to 16, so that
    // write crosses the limit.
    small.rlim_cur = 8;
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with error 27 instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const BusResult failed = call("write_chunk", BusPayload::bytes("456789abcdef"));
    // The limit and the handler apply to the whole process, so both are put back before any
    // expectation runs.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(errorOf(failed), "File too large (os error 27)");
    // Nothing was saved, and ending the save says so rather than answering success.
    EXPECT_EQ(errorOf(call("end_save")), "File too large (os error 27)");
    EXPECT_EQ(readFile("Keep.album"), QByteArray("previous contents"));
    EXPECT_TRUE(call("end_save").json.is_null()) << "the failed save is no longer held";

    // After a failed save the channel can be used again for the same target.
    dialogs.answer({path("Keep.album")});
    call("begin_save", R"({"defaultName":"Keep.album"})");
    call("write_chunk", BusPayload::bytes("new"));
    call("end_save");
    EXPECT_EQ(readFile("Keep.album"), QByteArray("new"));
}

TEST_F(ProjectFileCommands, OpenChannelReadsExactLengths)
{
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":4})")), "no read file open");
    writeFile("ten.album", "0123456789");
    dialogs.answer({path("ten.album")});
    // begin_open answers the file's size in bytes.
    EXPECT_EQ(call("begin_open").json, 10);

    EXPECT_TRUE(call("read_chunk", R"({"len":-1})").isError());
    EXPECT_EQ(call("read_chunk", R"({"len":4})").bytes, QByteArray("0123")) << "a rejected request moves nothing";
    EXPECT_EQ(call("read_chunk", R"({"len":0})").kind, BusResult::Kind::Bytes);
    // Four of the ten bytes are read, so six remain and a request for twelve cannot be filled.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":12})")), "failed to fill whole buffer");
    // The failed request used up those six bytes: now even a single byte is refused.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":1})")), "failed to fill whole buffer");
    // A zero-length read still succeeds at the end of the file and answers empty bytes, not an
    // error.
    const BusResult empty = call("read_chunk", R"({"len":0})");
    EXPECT_EQ(empty.kind, BusResult::Kind::Bytes);
    EXPECT_TRUE(empty.bytes.isEmpty());
    // This is 2^64 - 1, the largest unsigned 64-bit length.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":18446744073709551615})")), "failed to fill whole buffer")
        << "no buffer is made larger than the file";

    EXPECT_TRUE(call("end_open").json.is_null());
    EXPECT_TRUE(call("end_open").json.is_null());
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":1})")), "no read file open");

    dialogs.cancelNext();
    EXPECT_TRUE(call("begin_open").json.is_null());
    dialogs.answer({path("nope.album")});
    EXPECT_EQ(errorOf(call("begin_open")), "No such file or directory (os error 2)");
}

TEST_F(ProjectFileCommands, OpenChannelOnANamedPathAsksNothing)
{
    writeFile("ten.album", "0123456789");
    Json args = Json::object();
    args["path"] = path("ten.album").toStdString();
    EXPECT_EQ(call("begin_open_path", BusPayload::json(args)).json, 10);
    EXPECT_EQ(call("read_chunk", R"({"len":4})").bytes, QByteArray("0123"));
    call("end_open");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no dialog opens for a named file";

    args["path"] = path("nope.album").toStdString();
    EXPECT_EQ(errorOf(call("begin_open_path", BusPayload::json(args))), "No such file or directory (os error 2)");
    // A failed open leaves nothing open to read from.
    EXPECT_EQ(errorOf(call("read_chunk", R"({"len":1})")), "no read file open");
    EXPECT_TRUE(call("begin_open_path", R"({})").isError()) << "the path is required";
}

TEST_F(ProjectFileCommands, FileVersionsSkipMissingPaths)
{
    writeFile("a.jpg", "12345");
    const QByteArray native = QFile::encodeName(path("a.jpg"));
    // Cutting 1.9 ms down to whole milliseconds gives the expected 1; rounding would give 2.
    timespec times[2] = {{0, 1900000}, {0, 1900000}}; // 1.9 ms after 1970
    ASSERT_EQ(utimensat(AT_FDCWD, native.constData(), times, 0), 0);

    Json args = Json::object();
    // The missing path comes first, so finding a.jpg at index 0 shows that a missing file gets no
    // placeholder entry.
    args["paths"] = Json::array({path("missing.jpg").toStdString(), path("a.jpg").toStdString()});
    const BusResult result = call("file_versions", BusPayload::json(args));
    ASSERT_EQ(result.json.size(), 1u);
    EXPECT_EQ(result.json[0].dump(),
              Json::parse(R"({"path":")" + path("a.jpg").toStdString() + R"(","size":5,"modified_ms":1})").dump());
    EXPECT_EQ(call("file_versions", R"({"paths":[]})").json, Json::array());
}

TEST_F(ProjectFileCommands, PdfSavesShareTheProtectedSaveChannel)
{
    dialogs.answer({path("Wedding.pdf")});
    // A PDF save answers the full path, unlike begin_save, which answers only the stem.
    EXPECT_EQ(call("begin_pdf_save", R"({"defaultName":"Wedding.pdf"})").json, path("Wedding.pdf").toStdString());
    EXPECT_EQ(dialogs.shown().last().proposedName, "Wedding.pdf");
    EXPECT_EQ(dialogs.shown().last().filter.extensions, QStringList{"pdf"});
    call("write_chunk", BusPayload::bytes("%PDF-1.3\n"));
    EXPECT_TRUE(call("end_save").json.is_null());
    EXPECT_EQ(readFile("Wedding.pdf"), QByteArray("%PDF-1.3\n"));

    // Abandoned part way: an existing file keeps its contents, a new one is not left behind.
    dialogs.answer({path("Wedding.pdf")});
    call("begin_pdf_save", R"({"defaultName":"Wedding.pdf"})");
    call("write_chunk", BusPayload::bytes("half"));
    EXPECT_TRUE(call("abandon_save").json.is_null());
    EXPECT_EQ(readFile("Wedding.pdf"), QByteArray("%PDF-1.3\n"));
    dialogs.answer({path("New.pdf")});
    call("begin_pdf_save", R"({"defaultName":"New.pdf"})");
    call("abandon_save");
    // New.pdf must be gone although begin_pdf_save had accepted it, and no hidden temporary may
    // remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Wedding.pdf"});
    EXPECT_EQ(errorOf(call("write_chunk", BusPayload::bytes("late"))), "no save file open");
    EXPECT_TRUE(call("abandon_save").json.is_null()) << "nothing open is fine";

    dialogs.cancelNext();
    EXPECT_TRUE(call("begin_pdf_save", R"({"defaultName":"x.pdf"})").json.is_null());
    // The missing key is reported as an error, whereas the cancelled dialog above answers null.
    EXPECT_EQ(errorOf(call("begin_pdf_save", BusPayload::none())), "command begin_pdf_save missing required key defaultName");
}
