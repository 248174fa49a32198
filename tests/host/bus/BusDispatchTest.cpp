/*
 * Sends requests through the bus and checks what happens before a command does its real work:
 * argument decoding, name lookup and header reading. Most expectations are exact error texts,
 * taken from the result by errorOf. The scripted dialogs and the recording launcher show whether a
 * refused request still had an outside effect. The last test pins the full list of command names.
 */
#include "bus/BusFixture.h"

using namespace quillory;
using namespace quillory::testing;

using BusDispatch = BusFixture;

TEST_F(BusDispatch, ArgumentErrorsUseTheBusWording)
{
    // Each row is one bad request. The numbers sit just outside the accepted type: 4294967296 is
    // 2^32, one more than a u32 can hold. A missing key, a null value and a payload of the wrong
    // kind each have their own wording.
    struct Case {
        const char* command;
        BusPayload payload;
        const char* error;
    } cases[] = {
        {"read_chunk", BusPayload::json(Json::parse(R"({"len":-1})")),
         "invalid args `len` for command `read_chunk`: invalid value: integer `-1`, expected usize"},
        {"read_chunk", BusPayload::json(Json::parse(R"({"len":1.5})")),
         "invalid args `len` for command `read_chunk`: invalid type: floating point `1.5`, expected usize"},
        {"read_chunk", BusPayload::json(Json::parse(R"({"len":"12"})")),
         "invalid args `len` for command `read_chunk`: invalid type: string \"12\", expected usize"},
        {"begin_save", BusPayload::none(), "command begin_save missing required key defaultName"},
        {"begin_save", BusPayload::json(Json::parse(R"({"defaultName":null})")),
         "invalid args `defaultName` for command `begin_save`: invalid type: null, expected a string"},
        {"import_renditions", BusPayload::json(Json::parse(R"({"path":"/x","thumbMax":4294967296,"displayMax":0})")),
         "invalid args `thumbMax` for command `import_renditions`: invalid value: integer `4294967296`, expected u32"},
        {"file_versions", BusPayload::json(Json::parse(R"({"paths":["a",1]})")),
         "invalid args `paths` for command `file_versions`: invalid type: integer `1`, expected a string"},
        {"read_file_bytes", BusPayload::bytes("abc"),
         "command read_file_bytes expected a value for key path but the IPC call used a bytes payload"},
        {"write_chunk", BusPayload::json(Json::object()), "expected binary body"},
        {"import_renditions_from_bytes", BusPayload::none(), "expected binary body"},
    };
    // A call that wrongly succeeds fails here too, because errorOf then gives "<no error>", which
    // matches no row.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(call(c.command, c.payload)), c.error) << c.command;
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no dialog opens for a request with bad arguments";
}

TEST_F(BusDispatch, NumbersMadeInTheProgramDecodeLikeParsedOnes)
{
    // A signed JSON integer is still a valid count: only its value matters.
    Json args = Json::object();
    args["len"] = static_cast<int>(0);
    // With rfind starting at 0, only a text that begins with "invalid args" is found. The call may
    // still fail for another reason, such as no open file; the test asks only that 0 was accepted
    // as a length.
    EXPECT_EQ(errorOf(call("read_chunk", BusPayload::json(args))).rfind("invalid args", 0), std::string::npos);
    args["len"] = static_cast<int>(-1);
    EXPECT_EQ(errorOf(call("read_chunk", BusPayload::json(args))),
              "invalid args `len` for command `read_chunk`: invalid value: integer `-1`, expected usize");
}

TEST_F(BusDispatch, UnknownCommandsRunNothing)
{
    const BusResult result = call("delete_everything", R"({"path":"/"})");
    EXPECT_TRUE(result.isError());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(desktop.calls.isEmpty());
    // If letter case were ignored, this would run begin_save with valid arguments.
    EXPECT_TRUE(call("Begin_Save", R"({"defaultName":"a"})").isError()) << "names are case-sensitive";
}

TEST_F(BusDispatch, HeadersAreCaseInsensitiveAndMustBeReadable)
{
    // The header is stored in mixed case and looked up in lower case. An absent header gives no
    // value at all, which keeps it apart from one that is present but empty.
    BusRequest request{"x", {}, {{"X-Thumb-Max", "300"}}};
    EXPECT_EQ(request.header("x-thumb-max"), QByteArray("300"));
    EXPECT_FALSE(request.header("x-display-max").has_value());
    EXPECT_TRUE(isReadableHeaderValue("spread 1.jpg\t"));
    // The two UTF-8 bytes of é make the whole value unreadable, and so does a line feed, while a
    // tab is accepted.
    EXPECT_FALSE(isReadableHeaderValue("caf\xc3\xa9.jpg"));
    EXPECT_FALSE(isReadableHeaderValue("a\nb"));
}

TEST_F(BusDispatch, CatalogueIsComplete)
{
    // The catalogue, plus begin_pdf_save and abandon_save (the PDF export's protected save) and
    // begin_open_path (a project file named on the window's command line).
    const QStringList expected = {"abandon_save",      "begin_image_export",
                                  "begin_open",        "begin_open_path",
                                  "begin_pdf_save",    "begin_save",
                                  "edit_in_photoshop", "end_image_export",
                                  "end_open",          "end_save",
                                  "export_conflicts",  "file_versions",
                                  "import_renditions", "import_renditions_from_bytes",
                                  "list_system_fonts", "open_url",
                                  "pick_photos",       "read_chunk",
                                  "read_file_bytes",   "sample_screen_color",
                                  "show_in_explorer",  "write_chunk",
                                  "write_image_file"};
    // The comparison includes order, and the expected list is alphabetical, so a new command has
    // to be entered at its sorted place.
    EXPECT_EQ(bus.commandNames(), expected);
}
