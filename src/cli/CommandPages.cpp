/*
 * Holds the tool's help text and answers what needs only text: the overview, a command's page, the
 * version line and the complaint about a wrong call. One table ties each command's name to its
 * purpose and page; the lookup and the overview both read it, so a command added there is found by
 * name and listed at once. The help word tests print nothing themselves: callers ask them first
 * and then choose what to print. Help goes to standard output and a wrong call to standard error,
 * so scripts can keep the two apart.
 */
#include "CommandPages.h"

#include <cstdio>

namespace quillory::cli {

namespace {

// The single FILE.album matches runInfo, which answers 2 unless it gets exactly one word and that
// word does not start with two dashes.
constexpr char kInfoHelp[] = "usage: quillory-cli info FILE.album\n"
                             "\n"
                             "Prints what a .album project file holds as one JSON document: settings, spreads,\n"
                             "cover and photos (id, name, size, aspectRatio, path, fullType, fullLen, thumbLen).\n"
                             "Photo data is checked against the file's size, not read.\n"
                             "\n"
                             "arguments:\n"
                             "  FILE.album  the project file to read\n"
                             "\n"
                             "Exit status 0; 1 when the file cannot be read; 2 for a wrong call.\n";

// Nothing ties this text to the command, so an option or default changed in the export has to be
// changed here by hand.
constexpr char kExportHelp[] = "usage: quillory-cli export FILE.album --format jpeg|png|pdf [--dpi 300|100] [--numbers]\n"
                               "                           [--quality 1|0.95] [--current N] [--out DIR|FILE.pdf] [--keep-both]\n"
                               "\n"
                               "Exports the album's spreads as the window does, headlessly: one image file per spread\n"
                               "(cover.jpg, spread_2.jpg, ...) or one PDF with a page per spread. Progress goes to standard\n"
                               "error; standard output gets one JSON line: files, pages, format, dpi and lowResolution.\n"
                               "\n"
                               "arguments:\n"
                               "  FILE.album          the project file to export\n"
                               "\n"
                               "options:\n"
                               "  --format FORMAT     jpeg, png or pdf (required)\n"
                               "  --dpi DPI           300 for print or 100 for proofs (default 300)\n"
                               "  --numbers           draw the photo numbers (default: not drawn)\n"
                               "  --quality Q         JPEG quality, 1 or 0.95 (default 1; PDF pages are always 0.92)\n"
                               "  --current N         only the spread at position N, counted from 1, the cover included\n"
                               "                      (default: every spread)\n"
                               "  --out DIR|FILE.pdf  the folder for the images, made when missing (default: the current\n"
                               "                      folder), or the PDF file (default: ALBUM NAME.pdf, else album.pdf, in\n"
                               "                      the current folder)\n"
                               "  --keep-both         write an image whose name is taken as NAME (2), (3), ... beside it\n"
                               "                      (default: replace the file)\n"
                               "\n"
                               "Exit status 0; 1 when the export fails; 2 for a wrong call.\n";

// Status 1 stands for two outcomes, an error among the findings and an unreadable file. The
// purpose line in the table below repeats part of this rule and has to change with it.
constexpr char kPreflightHelp[] =
    "usage: quillory-cli preflight FILE.album [--dpi 300|100]\n"
    "\n"
    "Checks the album before it goes to print, as the export dialog and \"Check album\" do: photos\n"
    "below 200 dpi at print size (below 100 dpi an error), damaged photos and photos whose original\n"
    "is missing, empty frames, the cover's title, event line, date or logo crossing a spine fold or\n"
    "a trim line (errors) or the safe-zone line, and photos that do not reach the edge of the\n"
    "album's bleed. Standard output gets one JSON line: dpi, errors, warnings and findings, each\n"
    "with severity (\"error\" or \"warning\"), check (resolution, damaged, missing-original,\n"
    "empty-frame, cover-text or bleed), spread (its position, counted from 1), label (as the strip\n"
    "names it), element (\"Photo 2\", \"Frame 3\", \"Title\", \"Logo\", ...), photo, detail and figure.\n"
    "\n"
    "arguments:\n"
    "  FILE.album  the project file to check\n"
    "\n"
    "options:\n"
    "  --dpi DPI   the print resolution checked, 300 or 100 (default 300)\n"
    "\n"
    "Exit status 0 when nothing is an error; 1 when the check finds an error or the file cannot be\n"
    "read; 2 for a wrong call.\n";

constexpr char kProofHelp[] = "usage: quillory-cli proof FILE.album (--new NAME | --replace UUID) [--numbers]\n"
                              "                          [--site URL] [--api URL] [--account URL]\n"
                              "\n"
                              "Uploads the album to the online proof service as the window's \"Upload proof online\" does:\n"
                              "every spread, the cover first, at 100 dpi. Progress goes to standard error; standard output\n"
                              "gets one JSON line: link, title and spreads.\n"
                              "\n"
                              "arguments:\n"
                              "  FILE.album      the project file to upload\n"
                              "\n"
                              "options (one of --new and --replace is required):\n"
                              "  --new NAME      publish as a new online album called NAME\n"
                              "  --replace UUID  publish as a new revision of the online album UUID\n"
                              "  --numbers       draw the photo numbers (default: not drawn)\n"
                              "  --site URL      the proof site (default: the profile's \"Proof service\" setting)\n"
                              "  --api URL       the service's API address, https (default: the profile's setting)\n"
                              "  --account URL   the account address, https (default: the profile's setting)\n"
                              "\n"
                              "environment:\n"
                              "  QUILLORY_PROOF_TOKEN  the account token (required; never printed or stored)\n"
                              "\n"
                              "Exit status 0; 1 when the upload fails; 2 for a wrong call.\n";

// The rule about "--" is kept by asksForHelp too: in "rendition -- --help" the last word is a
// photo's name, so no help page is printed. A change to one has to reach the other.
constexpr char kRenditionHelp[] =
    "usage: quillory-cli rendition [--thumb N] [--display N] [--cache] [--jobs N] FILE... [--out DIR]\n"
    "\n"
    "Makes each photo's thumbnail and display copy through the same code as the window's imports,\n"
    "upright from the EXIF orientation, as JPEG (PNG for pictures with transparency), and prints\n"
    "one JSON line per file, in the order given.\n"
    "\n"
    "arguments:\n"
    "  FILE...      the photo files; after \"--\" every word is a file, even one starting with \"-\"\n"
    "\n"
    "options:\n"
    "  --thumb N    longest side of the thumbnail (default 400)\n"
    "  --display N  longest side of the display copy, 0 for none (default 1600)\n"
    "  --cache      go through the rendition cache of the profile, as path imports do\n"
    "               (default: made directly, nothing cached)\n"
    "  --jobs N     files made at the same time, 1 to 256 (default: one per processor)\n"
    "  --out DIR    write NAME.thumb.jpg|png and NAME.display.jpg|png into DIR, made when\n"
    "               missing (default: no files written)\n"
    "\n"
    "Exit status 0 when every file was made; 1 when any failed; 2 for a wrong call.\n";

// Limits and defaults repeat those of the layout command: 24 is its kMaxPhotos, and margin 0, gap
// 0 and style edge are the initial values of its Request. Change both sides together, since the
// text is not built from the constants.
constexpr char kLayoutHelp[] = "usage: quillory-cli layout --size WxH [--margin N] [--gap N] --ratios r1,r2,...\n"
                               "                           [--smart-square i,j] [--style edge|editorial|page]\n"
                               "\n"
                               "Prints the layout engine's proposals for photos of the given shapes as one JSON array:\n"
                               "the frames of each page in percent of the page, with their scores.\n"
                               "\n"
                               "options (each may also be written --option=VALUE):\n"
                               "  --size WxH          the page in inches, for example 12x8 (required)\n"
                               "  --ratios r1,r2,...  the photos' aspect ratios, width / height, in order; at most 24\n"
                               "                      (required)\n"
                               "  --margin N          the album margin in layout units, a page being 400 wide (default 0)\n"
                               "  --gap N             the gap between photos in layout units (default 0)\n"
                               "  --smart-square i,j  photos, counted from 0, that are padded squares (default: none)\n"
                               "  --style STYLE       edge: the \"Edge to Edge\" list; editorial: the six designed spreads;\n"
                               "                      page: every layout of all the photos on one page, best first\n"
                               "                      (default edge)\n"
                               "\n"
                               "Exit status 0; 2 for a wrong call or sizes and ratios too extreme for a finite layout.\n";

// Failed requests leave the status at 0, so a caller has to look for "error" in the printed lines.
constexpr char kInvokeHelp[] = "usage: quillory-cli invoke --script FILE\n"
                               "       quillory-cli invoke NAME [--args JSON]\n"
                               "\n"
                               "Runs requests of the host's command bus in one process, in order, and prints one JSON line\n"
                               "per request: {\"ok\": RESULT}, {\"ok_bytes\": \"BASE64\"} or {\"error\": \"TEXT\"}.\n"
                               "\n"
                               "arguments:\n"
                               "  NAME           the bus command to run, for example file_versions\n"
                               "\n"
                               "options:\n"
                               "  --args JSON    NAME's arguments, a JSON object (default: none)\n"
                               "  --script FILE  run the requests in FILE, one JSON object a line (blank lines skipped):\n"
                               "                 {\"name\", \"args\"} or {\"name\", \"body\" (base64), \"headers\"}, with an\n"
                               "                 optional \"dialog\" answer: a path, \"cancel\" or a list of paths\n"
                               "                 (default: a dialog without an answer is cancelled)\n"
                               "\n"
                               "Exit status 0, also when requests fail (the errors are the answers); 2 when the script\n"
                               "cannot be read or for a wrong call.\n";

} // namespace

// The table is built on the first call and lives until the program ends, so the reference and
// pointers to its entries stay valid for callers.
const std::vector<CommandPage>& commandPages()
{
    // Fields are given by position: name, purpose, page. All three are plain character pointers,
    // so swapped ones would still compile. They point to text with static storage, which nobody
    // has to free.
    static const std::vector<CommandPage> pages{
        {"info", "what a .album project file holds, as one JSON document", kInfoHelp},
        {"export", "the album as image files or one PDF, as the window exports it", kExportHelp},
        {"proof", "the album uploaded to the online proof service", kProofHelp},
        {"preflight", "the print check of an album, as JSON; exit 1 when it finds an error", kPreflightHelp},
        {"rendition", "thumbnails and display copies of photos, one JSON line per file", kRenditionHelp},
        {"layout", "the layout engine's proposals for photo shapes, as JSON", kLayoutHelp},
        {"invoke", "requests to the host's command bus, one JSON line per request", kInvokeHelp},
    };
    return pages;
}

// Compares whole names, letter case included, so "info" is found while "Info" and "inf" give null.
// The result points into the shared table: callers must not free it and must test it before use.
const CommandPage* findCommandPage(std::string_view name)
{
    // Looping by reference matters: a copy of the entry would die with its turn of the loop, and
    // the returned address would dangle.
    for (const CommandPage& page : commandPages())
        if (name == page.name)
            return &page;
    return nullptr;
}

void printOverview()
{
    std::fputs("usage: quillory-cli [--profile DIR] COMMAND [arguments]\n"
               "       quillory-cli COMMAND --help\n"
               "       quillory-cli help [COMMAND]\n"
               "       quillory-cli --version\n"
               "\n"
               "Scripting and batch work over the same code the Quillory window runs.\n"
               "\n"
               "commands:\n",
               stdout);
    // Names are padded to ten columns: "info" gets six spaces and one more from the format, so
    // purposes start in column 14. The longest names, preflight and rendition, have nine letters;
    // one above ten would push its own purpose to the right.
    for (const CommandPage& page : commandPages())
        std::printf("  %-10s %s\n", page.name, page.purpose);
    std::fputs("\n"
               "options:\n"
               "  --profile DIR  keep settings, projects and the rendition cache under DIR (default:\n"
               "                 the QUILLORY_PROFILE folder, else the system's usual per-user folders)\n"
               "  --version      print the name and version\n"
               "  -h, --help     print this overview; COMMAND --help prints that command's page\n",
               stdout);
}

// Adds no newline, as each page ends with its own. The pointer must not be null, so callers look
// the page up and test it first.
void printHelp(const char* page)
{
    std::fputs(page, stdout);
}

void printVersion()
{
    std::printf("%s %s\n", QUILLORY_PRODUCT_NAME, QUILLORY_VERSION);
}

// Only the exact spelling counts: "--help=info", "-help" and a bare "help" are not help words.
bool isHelpWord(std::string_view word)
{
    return word == "--help" || word == "-h";
}

// A bare "help" counts only in the command's place. Later words go through isHelpWord instead, so
// "info help" asks for a file named help.
bool isHelpCommand(std::string_view word)
{
    return word == "help" || isHelpWord(word);
}

// Scans from the left and lets the first telling word decide: "a.jpg --help" gives true, "--
// --help" gives false, and so does an empty list. Option values are not told apart, so "--out -h"
// also asks for help.
bool asksForHelp(const Words& args)
{
    for (const std::string& word : args) {
        if (word == "--")
            return false;
        if (isHelpWord(word))
            return true;
    }
    return false;
}

// Returns the status so that a caller can report and leave in one return statement. The problem
// text should come without a full stop or newline, as the hint to the help page is added behind
// it.
int wrongCall(std::string_view problem, std::string_view command)
{
    // With "layout" this becomes "quillory-cli layout --help"; with no command it is "quillory-cli
    // --help". It is a named string because c_str below needs it alive during the print.
    const std::string help =
        command.empty() ? std::string("quillory-cli --help") : "quillory-cli " + std::string(command) + " --help";
    // A string_view need not end in a null byte, so its length is passed as the precision; the
    // format expects an int there, hence the cast.
    std::fprintf(stderr, "%.*s (see %s)\n", int(problem.size()), problem.data(), help.c_str());
    return 2;
}

} // namespace quillory::cli
