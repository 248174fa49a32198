/*
 * Runs the photo, export and desktop commands from request to visible effect. Dialog answers are
 * queued before the call that shows the dialog, and results are then checked as JSON, bytes, error
 * text, files on disk or recorded launches. The export commands share state: begin_image_export
 * chooses a folder, the conflict and write commands need it, and end_image_export forgets it. The
 * three suite names are aliases of one fixture, so each test starts with a new bus and folder.
 */
#include "bus/BusFixture.h"

#include "gui/DesktopGuiCommands.h"
#include "gui/ScreenSampling.h"
#include "imaging/ImagingFixtures.h"
#include "imaging/Rendition.h"

using namespace quillory;
using namespace quillory::testing;
using namespace quillory::imaging::testing;

using PhotoFileCommands = BusFixture;
using ExportCommands = BusFixture;
using DesktopCommands = BusFixture;

namespace {
BusHeaders fileHeaders(const QByteArray& name, std::optional<QByteArray> overwrite = std::nullopt)
{
    BusHeaders headers{{"X-Filename", name}};
    // Without a value the header is left out altogether, which lets a test tell an absent
    // x-overwrite from one that says "false".
    if (overwrite)
        headers.append({"x-overwrite", *overwrite});
    return headers;
}
} // namespace

TEST_F(PhotoFileCommands, PickedPhotosCarryMetadataOnly)
{
    dialogs.cancelNext();
    // Cancelling is not an error; it answers an empty list.
    EXPECT_EQ(call("pick_photos").json, Json::array());

    writeFile("b.jpg", "bb");
    writeFile("a.png", "a");
    // The files come back in the order picked, not sorted, and the one that does not exist stays
    // in the list with size 0.
    dialogs.answer({path("b.jpg"), path("gone.webp"), path("a.png")});
    const Json picked = call("pick_photos").json;
    ASSERT_EQ(picked.size(), 3u);
    // Comparing the dumped text pins the whole record, so an extra field would fail as well. The
    // path is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    EXPECT_EQ(picked[0].dump(),
              Json::parse(R"({"path":")" + path("b.jpg").toStdString() + R"(","name":"b.jpg","size":2})").dump());
    EXPECT_EQ(picked[1]["name"], "gone.webp");
    EXPECT_EQ(picked[1]["size"], 0);
    EXPECT_EQ(picked[2]["name"], "a.png");
    const auto shown = dialogs.shown();
    EXPECT_EQ(shown.last().kind, "openMany");
    EXPECT_EQ(shown.last().filter.name, "Images");
    EXPECT_EQ(shown.last().filter.extensions, (QStringList{"jpg", "jpeg", "png", "webp", "tiff", "heic", "heif"}));
}

TEST_F(PhotoFileCommands, ReadFileBytes)
{
    writeFile("empty.jpg", "");
    // The length is given because the data contains a zero byte, at which the constructor would
    // otherwise stop.
    writeFile("photo.jpg", QByteArray("\xff\xd8\x00\x01", 4));
    const BusResult photo = call("read_file_bytes", BusPayload::json({{"path", path("photo.jpg").toStdString()}}));
    EXPECT_EQ(photo.bytes, QByteArray("\xff\xd8\x00\x01", 4));
    const BusResult empty = call("read_file_bytes", BusPayload::json({{"path", path("empty.jpg").toStdString()}}));
    // The kind is checked as well, since an answer without any bytes payload would also have empty
    // bytes.
    EXPECT_EQ(empty.kind, BusResult::Kind::Bytes);
    EXPECT_TRUE(empty.bytes.isEmpty());
    EXPECT_EQ(errorOf(call("read_file_bytes", BusPayload::json({{"path", dir.path().toStdString()}}))),
              "Is a directory (os error 21)");
    EXPECT_EQ(errorOf(call("read_file_bytes", BusPayload::json({{"path", path("none").toStdString()}}))),
              "No such file or directory (os error 2)");
}

// A file cut short is said so beside the record, in an answer header; the record keeps its
// fixed form, and nothing marks a whole file.
TEST_F(PhotoFileCommands, RenditionsOfACutFileCarryTheTruncatedHeader)
{
    const QByteArray jpeg = cameraJpeg(photoLikeImage(320, 240));
    writeFile("whole.jpg", jpeg);
    writeFile("cut.jpg", jpeg.left(jpeg.size() / 2));
    const auto byPath = [this](const char* name) {
        return call("import_renditions",
                    BusPayload::json({{"path", path(name).toStdString()}, {"thumbMax", 100}, {"displayMax", 0}}));
    };
    // The body is the image itself, so the two size limits travel as headers instead of JSON
    // arguments.
    const auto fromBytes = [this](const QByteArray& bytes) {
        return call("import_renditions_from_bytes", BusPayload::bytes(bytes), {{"x-thumb-max", "100"}, {"x-display-max", "200"}});
    };
    // The initialisers run from top to bottom, so the second request for the cut file really comes
    // after the first and would meet a cached answer if one had been kept.
    const struct {
        const char* name;
        BusResult answer;
        bool cut;
    } cases[] = {
        {"whole by path", byPath("whole.jpg"), false},
        {"cut by path", byPath("cut.jpg"), true},
        {"cut by path again (never cached)", byPath("cut.jpg"), true},
        {"whole from bytes", fromBytes(jpeg), false},
        {"cut from bytes", fromBytes(jpeg.left(jpeg.size() / 2)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.answer.kind, BusResult::Kind::Bytes) << c.answer.error.toStdString();
        // This holds for the cut files too: the record is complete even though its source was not.
        EXPECT_TRUE(imaging::isCompleteRendition(c.answer.bytes));
        EXPECT_EQ(c.answer.header("X-Image-Truncated"), c.cut ? std::optional<QByteArray>("1") : std::nullopt);
    }
}

TEST_F(ExportCommands, FolderDialogStartsNearTheHint)
{
    QDir(dir.path()).mkpath("photos");
    writeFile("photos/p.jpg", "x");
    // A file leads to its folder and a folder to itself. When the parent is missing the start is
    // empty, even though the folder above it exists, so the search climbs no further.
    const std::pair<Json, QString> cases[] = {
        {Json(path("photos/p.jpg").toStdString()), path("photos")},
        {Json(path("photos").toStdString()), path("photos")},
        {Json(path("gone/also-gone.jpg").toStdString()), QString()},
        {Json(nullptr), QString()},
    };
    for (const auto& [hint, start] : cases) {
        // One scripted cancel serves one dialog, so it is queued again for each case. Cancelling
        // answers false.
        dialogs.cancelNext();
        EXPECT_EQ(call("begin_image_export", BusPayload::json({{"startHint", hint}})).json, false);
        EXPECT_EQ(dialogs.shown().last().startFolder, start) << hint.dump();
    }
    dialogs.cancelNext();
    EXPECT_EQ(call("begin_image_export").json, false) << "an absent hint is null";
}

TEST_F(ExportCommands, ConflictsAndNumberedNames)
{
    // Both commands are refused until a folder has been chosen.
    EXPECT_EQ(errorOf(call("export_conflicts", R"({"names":["a.jpg"]})")), "no export folder selected");
    EXPECT_EQ(errorOf(call("write_image_file", BusPayload::bytes("x"), fileHeaders("a.jpg"))), "no export folder selected");

    QDir(dir.path()).mkpath("out");
    dialogs.answer({path("out")});
    ASSERT_EQ(call("begin_image_export", R"({"startHint":null})").json, true);
    writeFile("out/spread_1.jpg", "one");
    // With (2) already taken, the numbering has to go on to (3).
    writeFile("out/spread_1 (2).jpg", "two");
    writeFile("out/cover", "c");
    writeFile("out/.jpg", "d");

    // Just the last part of a name is looked up, so ../out/cover finds cover, but the answer
    // repeats the name as it was sent. The names ".." and "" are passed over without an error.
    EXPECT_EQ(call("export_conflicts", R"({"names":["spread_1.jpg","spread_2.jpg","../out/cover","..",""]})").json,
              Json::parse(R"(["spread_1.jpg","../out/cover"])"));

    // Only the exact text "false" asks for a numbered name: "False" replaces the existing file.
    // The number goes before the extension, and .jpg counts as a name without one, giving ".jpg
    // (2)". Folders in a name are dropped, so the last row lands directly in out.
    struct Case {
        QByteArray name;
        std::optional<QByteArray> overwrite;
        QString written;
    } cases[] = {
        {"spread_1.jpg", "false", "out/spread_1 (3).jpg"},
        {"cover", "false", "out/cover (2)"},
        {".jpg", "false", "out/.jpg (2)"},
        {"spread_2.jpg", "false", "out/spread_2.jpg"},
        {"spread_1.jpg", "False", "out/spread_1.jpg"},
        {"../../elsewhere/deep/spread_9.jpg", std::nullopt, "out/spread_9.jpg"},
    };
    for (const auto& c : cases) {
        const QByteArray body = "image:" + c.name;
        EXPECT_TRUE(call("write_image_file", BusPayload::bytes(body), fileHeaders(c.name, c.overwrite)).json.is_null())
            << c.name.constData();
        EXPECT_EQ(readFile(c.written), body) << c.name.constData();
    }
    // Numbering went past this file without touching it.
    EXPECT_EQ(readFile("out/spread_1 (2).jpg"), QByteArray("two"));

    EXPECT_EQ(errorOf(call("write_image_file", BusPayload::bytes("x"), {})), "missing filename");
    // A header value that is not readable is treated as if it were absent. A readable one whose
    // last part is ".." gets an error of its own.
    EXPECT_EQ(errorOf(call("write_image_file", BusPayload::bytes("x"), fileHeaders("caf\xc3\xa9.jpg"))), "missing filename");
    EXPECT_EQ(errorOf(call("write_image_file", BusPayload::json(Json::object()), fileHeaders("a.jpg"))), "expected binary body");
    EXPECT_EQ(errorOf(call("write_image_file", BusPayload::bytes("x"), fileHeaders("a/.."))), "invalid file name");

    EXPECT_TRUE(call("end_image_export").json.is_null());
    // Ending twice is allowed. After that even an empty list of names is refused, because the
    // folder is checked first.
    EXPECT_TRUE(call("end_image_export").json.is_null());
    EXPECT_EQ(errorOf(call("export_conflicts", R"({"names":[]})")), "no export folder selected");
}

TEST_F(ExportCommands, ShowInFileManager)
{
    EXPECT_EQ(errorOf(call("show_in_explorer", BusPayload::json({{"path", path("none.jpg").toStdString()}}))),
              "File not found on disk");
    // The missing file is noticed before the launcher is asked, so nothing is recorded.
    EXPECT_TRUE(desktop.calls.isEmpty());
    writeFile("p.jpg", "x");
    EXPECT_TRUE(call("show_in_explorer", BusPayload::json({{"path", path("p.jpg").toStdString()}})).json.is_null());
    EXPECT_EQ(desktop.calls, QStringList{"show " + path("p.jpg")});
}

TEST_F(DesktopCommands, PhotoshopIsFoundInItsRoots)
{
    QDir root(dir.path());
    root.mkpath("first/Adobe");
    root.mkpath("second/Adobe/Adobe Photoshop 2023");
    root.mkpath("second/Adobe/adobe photoshop 2025");
    root.mkpath("second/Adobe/Adobe Photoshop 2024");
    // The 2023 folder stays without a program file, so a matching folder name alone is not enough.
    writeFile("second/Adobe/adobe photoshop 2025/Photoshop.exe", "");
    writeFile("second/Adobe/Adobe Photoshop 2024/Photoshop.exe", "");
    writeFile("photo.jpg", "x");
    const Json args = {{"path", path("photo.jpg").toStdString()}};

    EXPECT_EQ(errorOf(call("edit_in_photoshop", BusPayload::json(args))), "Adobe Photoshop was not found on this PC");
    // The roots cover three cases: one that does not exist, one without any installation and one
    // with several.
    bus.context().photoshopRoots = {path("missing"), path("first/Adobe"), path("second/Adobe")};
    EXPECT_TRUE(call("edit_in_photoshop", BusPayload::json(args)).json.is_null());
    // The 2024 folder is expected although the one for 2025 also has the program file; its name is
    // in lower case and is passed over. The list has a single entry, so the first, failed call
    // started nothing.
    EXPECT_EQ(desktop.calls,
              QStringList{"start " + path("second/Adobe/Adobe Photoshop 2024/Photoshop.exe") + " " + path("photo.jpg")});

    EXPECT_EQ(errorOf(call("edit_in_photoshop", BusPayload::json({{"path", path("deleted.jpg").toStdString()}}))),
              "File not found on disk");
    // The launcher's own error text reaches the caller unchanged.
    desktop.failWith = "Permission denied (os error 13)";
    EXPECT_EQ(errorOf(call("edit_in_photoshop", BusPayload::json(args))), "Permission denied (os error 13)");
}

TEST_F(DesktopCommands, FontsColoursAndUrls)
{
    // The order goes by character code, so capitals come before small letters: Zapf stands ahead
    // of a. The second b is dropped.
    EXPECT_EQ(sortedUniqueFamilies({"b", "Zapf", "a", "b", "DejaVu Sans"}), (QStringList{"DejaVu Sans", "Zapf", "a", "b"}));
    const Json fonts = call("list_system_fonts").json;
    ASSERT_TRUE(fonts.is_array());
    // Strictly less proves both the order and the absence of duplicates. A list with no fonts or
    // one font passes without a comparison.
    for (std::size_t i = 1; i < fonts.size(); ++i)
        EXPECT_LT(fonts[i - 1].get<std::string>(), fonts[i].get<std::string>());

    EXPECT_EQ(colorText(0, 128, 255), "#0080ff");
    // Each channel is padded to two digits, so 5 becomes 05.
    EXPECT_EQ(colorText(5, 0, 0), "#050000");
    const BusResult sample = call("sample_screen_color");
    // Sampling depends on the screen the test runs on, so a known error is accepted as well as a
    // colour.
    if (sample.isError())
        EXPECT_TRUE(QStringList({"Could not locate the pointer", "Could not read the screen", "Could not sample this pixel"})
                        .contains(sample.error));
    else
        EXPECT_TRUE(
            QRegularExpression("^#[0-9a-f]{6}$").match(QString::fromStdString(sample.json.get<std::string>())).hasMatch());

    EXPECT_TRUE(call("open_url", R"({"url":"https://example.com/proof"})").json.is_null());
    EXPECT_EQ(desktop.calls.last(), "url https://example.com/proof");
}
