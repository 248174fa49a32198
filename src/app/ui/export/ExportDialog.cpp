/*
 * Shows the export options as a card and starts the run. The exporter holds the options: a click
 * edits a copy of them through change(), and refresh() then marks the controls from what the
 * exporter holds. The print check's findings feed the panel, the text of the main button and the
 * decision in startExport() whether to ask first. The controls for an online proof exist only when
 * the exporter offers an OnlineProof, so proofCard_ is tested before they are used. The dialogs
 * that accompany a run are children of the window, yet this class deletes them.
 */
#include "ui/export/ExportDialog.h"

#include "output/AlbumExport.h"
#include "output/OnlineProof.h"
#include "output/OutputColour.h"
#include "session/Preferences.h"
#include "ui/DesignerViewState.h"
#include "session/DesignerSession.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/export/ChoiceChip.h"
#include "ui/export/ExportConflictDialog.h"
#include "ui/common/WindowCentring.h"
#include "ui/export/ExportProgressDialog.h"
#include "ui/export/OptionCard.h"
#include "ui/export/OutsideClickCloser.h"
#include "ui/export/PreflightPanel.h"
#include "ui/export/ProofFields.h"
#include "ui/export/ProofResultDialog.h"
#include "ui/export/ProofServiceDialog.h"
#include "ui/export/ProofSignInDialog.h"
#include "ui/export/ResolutionCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

constexpr int kDialogWidthPx = 540;
constexpr int kIconPx = 20;

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("exportSection", true);
    label->setAccessibleName(text);
    return label;
}

OptionCard* card(const QString& title, const QString& note, const QString& name, QWidget* parent)
{
    auto* c = new OptionCard(title, note, parent);
    c->setObjectName(name);
    return c;
}

// Whatever is neither "back" nor "front" reads as the logo, an empty part included, so
// photoOnSpreadText() sorts out the empty part before it calls this.
QString coverPartName(const QString& part)
{
    if (part == QLatin1String("back"))
        return QStringLiteral("Back photo");
    if (part == QLatin1String("front"))
        return QStringLiteral("Front photo");
    return QStringLiteral("Logo");
}

} // namespace

// Label "Spread 2", frame 3 and photo "a.jpg" give "Spread 2 · Photo 3 · a.jpg". With the label
// "Cover" and the cover part "back", the frame number gives way to the part: "Cover · Back photo ·
// a.jpg".
QString photoOnSpreadText(const PhotoOnSpread& photo)
{
    const QString where = photo.coverPart.isEmpty()
                              ? QStringLiteral("%1 \u00b7 Photo %2").arg(photo.spreadLabel).arg(photo.frame)
                              : QStringLiteral("%1 \u00b7 %2").arg(photo.spreadLabel, coverPartName(photo.coverPart));
    // Both values go into one arg() call, which fills the places in a single pass, so a "%1" or
    // "%2" within the first text is not taken for a place to fill.
    return QStringLiteral("%1 \u00b7 %2").arg(where, photo.photoName);
}

// The resolution is rounded to a whole number for reading only: 149.6 is shown as "150 dpi", while
// the finding keeps its exact value.
QString lowResolutionLine(const LowResolutionPhoto& photo)
{
    return QStringLiteral("%1 \u00b7 %2 dpi").arg(photoOnSpreadText(photo)).arg(std::lround(photo.effectiveDpi));
}

QString damagedLine(const PhotoOnSpread& photo)
{
    return QStringLiteral("%1 \u00b7 damaged: prints only in part").arg(photoOnSpreadText(photo));
}

// services.exporter must be set, as it is bound to a reference here. services.bus may be null:
// then there is no print check, its panel stays hidden and no finding can hold up an export.
ExportDialog::ExportDialog(ScreenServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , services_(services)
    , exporter_(*services.exporter)
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(QStringLiteral("Export Album"));
    setAccessibleName(QStringLiteral("Export Album"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kDialogWidthPx);
    new OutsideClickCloser(this);
    if (services.bus) {
        check_ = new ResolutionCheck(*services.bus, this);
        connect(check_, &ResolutionCheck::readyChanged, this, &ExportDialog::refreshResolution);
    }
    // Comes after check_ is set, because the card shows or hides the print check by it, and before
    // the connections below, whose refresh() touches the widgets made here.
    buildCard();

    // The run's dialogs belong to the window, so they stay while this one is closed.
    QWidget* window = parent ? parent->window() : nullptr;
    progress_ = new ExportProgressDialog(exporter_, window);
    conflicts_ = new ExportConflictDialog(window);
    auto* result = new ProofResultDialog(services_.session.noticeBoard(), services_.bus, window);
    proofResult_ = result;
    connect(&exporter_, &AlbumExport::proofReady, result, &ProofResultDialog::present);
    // The resolver keeps its own guarded pointer to the conflict dialog and does not touch this
    // one. If the window has already deleted the conflict dialog, the exporter gets a finished
    // "cancel" instead of a future that nobody would answer.
    exporter_.setConflictResolver([dialog = conflicts_](int count) {
        if (!dialog)
            return QtFuture::makeReadyFuture(ConflictAnswer::Cancel);
        return dialog->ask(count);
    });

    connect(&exporter_, &AlbumExport::optionsChanged, this, &ExportDialog::refresh);
    connect(&exporter_, &AlbumExport::runningChanged, this, &ExportDialog::refresh);
    // Changes made while the dialog is closed are passed over, since present() refreshes and
    // measures again when it opens.
    connect(&services_.session, &DesignerSession::spreadsChanged, this, [this] {
        if (isVisible()) {
            if (check_)
                check_->measure(services_.session.spreads());
            refresh();
        }
    });
    connect(&services_.session, &DesignerSession::themeChanged, this, &ExportDialog::refreshIcons);
    refreshIcons();
    refresh();
}

// The exporter is only referred to and can outlive this dialog, so the resolver is taken out
// before the conflict dialog it asks is deleted. The window may have deleted its children by now;
// the guarded pointers are null in that case, and deleting null does nothing.
ExportDialog::~ExportDialog()
{
    exporter_.setConflictResolver({});
    delete progress_.data();
    delete conflicts_.data();
    delete proofResult_.data();
}

// The cast relies on the constructor, which stores a ProofResultDialog in proofResult_. The result
// is null once the window has deleted that dialog.
ProofResultDialog* ExportDialog::proofResultDialog() const
{
    return static_cast<ProofResultDialog*>(proofResult_.data());
}

// Only creates and connects the widgets; what is marked, enabled or visible is settled later by
// refresh(). The order of the code is the order on the card from top to bottom.
void ExportDialog::buildCard()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("exportCard"));
    outer->addWidget(frame);

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Export Album"), frame);
    title->setObjectName(QStringLiteral("exportTitle"));
    close_ = new QToolButton(frame);
    close_->setObjectName(QStringLiteral("exportClose"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIconSize(QSize(18, 18));
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(title, 1);
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(8);

    // Captures `column` by reference. When `column` is pointed at another layout further down, the
    // headings added from then on go into that layout too.
    const auto group = [&](const QString& text) {
        column->addSpacing(8);
        column->addWidget(sectionLabel(text, frame));
    };

    group(QStringLiteral("Destination"));
    destinations_ = new QHBoxLayout();
    destinations_->setSpacing(8);
    local_ = card(QStringLiteral("Save to computer"), QStringLiteral("PDF, JPG or PNG at print or proof quality"),
                  QStringLiteral("exportDestinationLocal"), frame);
    // The options are edited in the click handlers through small functions given to change(). They
    // listen to clicked, which setChecked() does not emit, so the marks set by refresh() do not
    // come back as edits.
    connect(local_, &QPushButton::clicked, this,
            [this] { change([](ExportOptions& o) { o.destination = QStringLiteral("local"); }); });
    destinations_->addWidget(local_);
    column->addLayout(destinations_);
    // Without an online proof the card, its fields and the footer's two buttons are never created,
    // and the local destination has the row to itself.
    if (OnlineProof* proof = exporter_.onlineProof()) {
        proofCard_ = card(QStringLiteral("Upload proof online"), QStringLiteral("Create a client proof and get a shareable link"),
                          QStringLiteral("exportDestinationProof"), frame);
        // This choice goes through the exporter's own chooseProofDestination() instead of
        // change(), so it has to call refresh() itself.
        connect(proofCard_, &QPushButton::clicked, this, [this] {
            exporter_.chooseProofDestination();
            refresh();
        });
        destinations_->addWidget(proofCard_);
        // Two destination cards share the row: their notes wrap.
        local_->setNoteWraps(true);
        proofCard_->setNoteWraps(true);
        proofFields_ = new ProofFields(exporter_, *proof, frame);
        connect(proofFields_, &ProofFields::uploadabilityChanged, this, &ExportDialog::refresh);
        column->addWidget(proofFields_);
    }

    // The choices of files on this computer; a proof has its own fields instead.
    localFields_ = new QWidget(frame);
    localFields_->setObjectName(QStringLiteral("exportLocalFields"));
    auto* localColumn = new QVBoxLayout(localFields_);
    localColumn->setContentsMargins(0, 0, 0, 0);
    localColumn->setSpacing(8);
    column->addWidget(localFields_);
    // From here `column` stands for the layout of the local fields, so that refresh() can hide
    // quality, format, colour and pages together with one widget. cardColumn remembers the card's
    // layout for the way back.
    QVBoxLayout* const cardColumn = column;
    column = localColumn;

    group(QStringLiteral("Quality"));
    auto* quality = new QHBoxLayout();
    quality->setSpacing(8);
    print_ = card(QStringLiteral("Export for Print"), QStringLiteral("300 DPI \u00b7 full print resolution"),
                  QStringLiteral("exportQualityPrint"), frame);
    proof_ = card(QStringLiteral("Export for Proof"), QStringLiteral("100 DPI \u00b7 lightweight, for review"),
                  QStringLiteral("exportQualityProof"), frame);
    // refresh() tells the two presets apart by their resolution, 300 for print and 100 for proof.
    // A change to what choosePrint() or chooseProof() sets must be matched there, or neither card
    // is marked.
    connect(print_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.choosePrint(); }); });
    connect(proof_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.chooseProof(); }); });
    quality->addWidget(print_);
    quality->addWidget(proof_);
    column->addLayout(quality);

    group(QStringLiteral("Format"));
    auto* formats = new QHBoxLayout();
    formats->setSpacing(8);
    jpeg_ = choiceChip(QStringLiteral("JPG"), QStringLiteral("exportFormatJpeg"), frame);
    png_ = choiceChip(QStringLiteral("PNG"), QStringLiteral("exportFormatPng"), frame);
    pdf_ = choiceChip(QStringLiteral("PDF"), QStringLiteral("exportFormatPdf"), frame);
    // The chip reads "JPG" but the stored value is "jpeg", the word refresh() compares with. The
    // value is copied into the handler because the loop's variables are gone by the time of a
    // click.
    for (auto [button, format] : {std::pair{jpeg_, "jpeg"}, std::pair{png_, "png"}, std::pair{pdf_, "pdf"}}) {
        const QString value = QString::fromLatin1(format);
        connect(button, &QPushButton::clicked, this, [this, value] { change([value](ExportOptions& o) { o.format = value; }); });
        formats->addWidget(button);
    }
    formats->addStretch(1);
    column->addLayout(formats);

    // Only JPEG has a compression to choose.
    compression_ = new QWidget(frame);
    compression_->setObjectName(QStringLiteral("exportCompression"));
    auto* compressionColumn = new QVBoxLayout(compression_);
    compressionColumn->setContentsMargins(0, 8, 0, 0);
    compressionColumn->setSpacing(8);
    compressionColumn->addWidget(sectionLabel(QStringLiteral("JPEG Compression"), compression_));
    auto* compressionRow = new QHBoxLayout();
    compressionRow->setSpacing(8);
    lossless_ = card(QStringLiteral("Lossless \u00b7 100%"), QStringLiteral("Maximum detail \u00b7 largest files"),
                     QStringLiteral("exportCompressionLossless"), compression_);
    optimized_ = card(QStringLiteral("Optimized \u00b7 95%"), QStringLiteral("Print-identical \u00b7 smaller files"),
                      QStringLiteral("exportCompressionOptimized"), compression_);
    // refresh() compares the stored quality with the same literals, 1 and 0.95, by exact equality.
    // A new value here has to be written there as well, or its card is never marked.
    connect(lossless_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.quality = 1; }); });
    connect(optimized_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.quality = 0.95; }); });
    compressionRow->addWidget(lossless_);
    compressionRow->addWidget(optimized_);
    compressionColumn->addLayout(compressionRow);
    column->addWidget(compression_);

    // Only an album printed in another space than sRGB has an intent to choose.
    colour_ = new QWidget(frame);
    colour_->setObjectName(QStringLiteral("exportColour"));
    auto* colourColumn = new QVBoxLayout(colour_);
    colourColumn->setContentsMargins(0, 8, 0, 0);
    colourColumn->setSpacing(8);
    colourColumn->addWidget(sectionLabel(QStringLiteral("Colour"), colour_));
    auto* colourRow = new QHBoxLayout();
    colourRow->setSpacing(8);
    colourSpace_ = new QLabel(colour_);
    colourSpace_->setObjectName(QStringLiteral("exportColourSpace"));
    colourSpace_->setProperty("role", "muted");
    relative_ = choiceChip(QStringLiteral("Relative colorimetric"), QStringLiteral("exportIntentRelative"), colour_);
    perceptual_ = choiceChip(QStringLiteral("Perceptual"), QStringLiteral("exportIntentPerceptual"), colour_);
    relative_->setToolTip(QStringLiteral("Colours the print can hold stay exact; the others move to the nearest it can"));
    connect(relative_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.intent = kIntentRelative; }); });
    connect(perceptual_, &QPushButton::clicked, this, [this] { change([](ExportOptions& o) { o.intent = kIntentPerceptual; }); });
    colourRow->addWidget(relative_);
    colourRow->addWidget(perceptual_);
    colourRow->addStretch(1);
    colourColumn->addLayout(colourRow);
    colourColumn->addWidget(colourSpace_);
    column->addWidget(colour_);

    group(QStringLiteral("Pages"));
    auto* pages = new QHBoxLayout();
    pages->setSpacing(8);
    // Created without a text, because the number of spreads in it changes; refresh() writes it,
    // for example "All pages (4)" for four spreads.
    allPages_ = choiceChip(QString(), QStringLiteral("exportPagesAll"), frame);
    currentPage_ = choiceChip(QStringLiteral("Current page"), QStringLiteral("exportPagesCurrent"), frame);
    connect(allPages_, &QPushButton::clicked, this,
            [this] { change([](ExportOptions& o) { o.scope = QStringLiteral("all"); }); });
    connect(currentPage_, &QPushButton::clicked, this,
            [this] { change([](ExportOptions& o) { o.scope = QStringLiteral("current"); }); });
    pages->addWidget(allPages_);
    pages->addWidget(currentPage_);
    pages->addStretch(1);
    column->addLayout(pages);
    // Back to the card's own layout: the photo numbers can be chosen for a proof too, so their row
    // must not be hidden with the local fields.
    column = cardColumn;

    column->addSpacing(8);
    auto* numbersRow = new QHBoxLayout();
    numbersRow->setSpacing(6);
    numbers_ = new QCheckBox(QStringLiteral("Include photo numbers"), frame);
    numbers_->setObjectName(QStringLiteral("exportNumbers"));
    numbers_->setAccessibleName(QStringLiteral("Include photo numbers"));
    connect(numbers_, &QCheckBox::clicked, this, [this](bool on) { change([on](ExportOptions& o) { o.numbers = on; }); });
    auto* note = new QLabel(QStringLiteral("(handy for proofs)"), frame);
    note->setObjectName(QStringLiteral("exportNumbersNote"));
    note->setProperty("role", "muted");
    numbersRow->addWidget(numbers_);
    numbersRow->addWidget(note);
    numbersRow->addStretch(1);
    column->addLayout(numbersRow);

    resolution_ = new PreflightPanel(QStringLiteral("exportResolution"), QStringLiteral("Print check"), frame);
    connect(resolution_, &PreflightPanel::findingOpened, this, &ExportDialog::openFinding);
    column->addWidget(resolution_);
    resolution_->setVisible(check_ != nullptr);
    column->addStretch(1);

    column->addSpacing(16);
    auto* footer = new QHBoxLayout();
    footer->setSpacing(8);
    if (OnlineProof* proof = exporter_.onlineProof()) {
        serviceButton_ = new QPushButton(QStringLiteral("Proof service\u2026"), frame);
        serviceButton_->setObjectName(QStringLiteral("exportProofService"));
        serviceButton_->setAccessibleName(QStringLiteral("Proof service\u2026"));
        serviceButton_->setProperty("variant", "link");
        signInButton_ = new QPushButton(QStringLiteral("Sign in\u2026"), frame);
        signInButton_->setObjectName(QStringLiteral("exportProofSignIn"));
        signInButton_->setAccessibleName(QStringLiteral("Sign in\u2026"));
        signInButton_->setProperty("variant", "link");
        footer->addWidget(serviceButton_);
        footer->addWidget(signInButton_);
        // These two are children of this dialog, unlike the dialogs of a run, so they go with it
        // and need no deleting in the destructor.
        proofService_ = new ProofServiceDialog(*proof, this);
        proofSignIn_ = new ProofSignInDialog(proof->tokens(), this);
        connect(serviceButton_, &QPushButton::clicked, proofService_, &ProofServiceDialog::present);
        connect(signInButton_, &QPushButton::clicked, proofSignIn_, &ProofSignInDialog::present);
        // New addresses or a new token: a proof destination lists its albums again.
        const auto reload = [this] {
            if (exporter_.options().destination == QLatin1String("proof"))
                exporter_.chooseProofDestination();
            refresh();
        };
        connect(proofService_, &QDialog::accepted, this, reload);
        connect(proofSignIn_, &ProofSignInDialog::signedIn, this, [this, reload] {
            services_.session.noticeBoard().notify(QStringLiteral("Signed in to the proof service"), NoticeKind::Success);
            reload();
        });
    }
    footer->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), frame);
    cancel_->setObjectName(QStringLiteral("exportCancel"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    export_ = new QPushButton(QStringLiteral("Export"), frame);
    export_->setObjectName(QStringLiteral("exportStart"));
    export_->setAccessibleName(QStringLiteral("Export"));
    export_->setProperty("variant", "primary");
    export_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(export_, &QPushButton::clicked, this, &ExportDialog::startExport);
    footer->addWidget(cancel_);
    footer->addWidget(export_);
    column->addLayout(footer);
}

// Opens the dialog on the current state. The refresh comes first because changes of the spreads
// were ignored while it was closed, and the measurement follows only when there is an album. Its
// findings arrive later through readyChanged.
void ExportDialog::present()
{
    refresh();
    if (check_ && services_.session.hasAlbum())
        check_->measure(services_.session.spreads());
    const auto centre = [this] { centreOverWindow(this, parentWidget() ? parentWidget()->window() : nullptr); };
    adjustSize();
    centre();
    show();
    // Sized again once the window is up: fields shown or hidden while it was closed are only
    // measured then, so the card neither keeps the room of what it held before nor clips. It
    // opens over the middle of the window every time.
    QTimer::singleShot(0, this, [this, centre] {
        adjustSize();
        centre();
    });
    raise();
    activateWindow();
    export_->setFocus();
    // A proof destination still chosen lists the online albums again.
    if (proofCard_ && exporter_.options().destination == QLatin1String("proof")) {
        exporter_.chooseProofDestination();
        refresh();
    }
}

// Edits a copy and gives the exporter the complete set in one call, so an edit that touches
// several options arrives as one change.
void ExportDialog::change(const std::function<void(ExportOptions&)>& edit)
{
    ExportOptions options = exporter_.options();
    edit(options);
    exporter_.setOptions(options);
    // A click on the active choice unmarks it; marking follows the options, not the click.
    refresh();
}

// Brings the controls in line with the exporter's options and the session. It may be called at any
// time and as often as needed, as it changes no option.
void ExportDialog::refresh()
{
    const ExportOptions& o = exporter_.options();
    local_->setChecked(o.destination == QLatin1String("local"));
    print_->setChecked(o.dpi == 300);
    proof_->setChecked(o.dpi == 100);
    jpeg_->setChecked(o.format == QLatin1String("jpeg"));
    png_->setChecked(o.format == QLatin1String("png"));
    pdf_->setChecked(o.format == QLatin1String("pdf"));
    compression_->setVisible(o.format == QLatin1String("jpeg"));
    lossless_->setChecked(o.quality == 1);
    optimized_->setChecked(o.quality == 0.95);
    const QString all = QStringLiteral("All pages (%1)").arg(services_.session.spreads().size());
    allPages_->setText(all);
    allPages_->setAccessibleName(all);
    allPages_->setChecked(o.scope == QLatin1String("all"));
    currentPage_->setChecked(o.scope == QLatin1String("current"));
    numbers_->setChecked(o.numbers);
    refreshColour();
    // The destination counts as a proof only when there is a card for it. If the options say
    // "proof" but no online proof is offered, the local fields are shown and proofFields_, which
    // was never created, is not touched.
    const bool proof = proofCard_ && o.destination == QLatin1String("proof");
    localFields_->setVisible(!proof);
    if (proofCard_) {
        const bool loading = exporter_.onlineProof()->isLoading();
        proofCard_->setChecked(proof);
        proofCard_->setEnabled(!loading);
        proofCard_->setTitle(loading ? QStringLiteral("Connecting\u2026") : QStringLiteral("Upload proof online"));
        proofFields_->setVisible(proof);
    }
    // This text lasts only when there is no print check. Otherwise refreshResolution(), called
    // below, writes it again with the findings taken into account.
    const QString mainText = proof ? QStringLiteral("Upload Proof") : QStringLiteral("Export");
    export_->setText(mainText);
    export_->setAccessibleName(mainText);
    // Three things hold the button back: a run under way, a proof whose fields are not ready for
    // upload, and a proof service still loading. The last one counts for a local export as well,
    // so choosing "local" during the loading does not enable the button until it ends.
    export_->setEnabled(!exporter_.isRunning() && (!proof || proofFields_->canUpload())
                        && !(proofCard_ && exporter_.onlineProof()->isLoading()));
    refreshResolution();
    adjustSize();
}

// Checks the spreads of the chosen scope at the chosen resolution, so the same album can give
// findings at 300 dpi and none at 100. Without a check or settings the list is empty, which also
// keeps the dereference of the settings below valid.
std::vector<PreflightFinding> ExportDialog::findings() const
{
    const auto& settings = services_.session.settings();
    if (!check_ || !settings)
        return {};
    const ExportOptions& o = exporter_.options();
    const std::vector<ExportEntry> entries = exportList(services_.session.spreads(), services_.session.activeIndex(), o.scope);
    return check_->preflight(entries, *settings, PreflightOptions{double(o.dpi), o.destination != QLatin1String("proof")});
}

void ExportDialog::refreshResolution()
{
    if (!check_)
        return;
    // The panel is hidden only for a proof destination that has its card; when no card exists it
    // stays in view whatever the options say.
    resolution_->setVisible(exporter_.options().destination != QLatin1String("proof") || !proofCard_);
    if (check_->isReady())
        resolution_->showFindings(findings(), services_.session.theme());
    else
        resolution_->showChecking();
    // Read after the panel has been updated, since the text depends on the findings it now holds.
    // One finding of any kind is enough for "Export anyway", whereas startExport() asks its
    // question only for errors. A proof keeps "Upload Proof" in either case.
    const bool proof = proofCard_ && exporter_.options().destination == QLatin1String("proof");
    const QString mainText = proof                             ? QStringLiteral("Upload Proof")
                             : resolution_->findings().empty() ? QStringLiteral("Export")
                                                               : QStringLiteral("Export anyway");
    export_->setText(mainText);
    export_->setAccessibleName(mainText);
    if (isVisible())
        adjustSize();
}

// Shows the intent choices for an album in another space than sRGB, and marks the one that can
// take effect.
void ExportDialog::refreshColour()
{
    const auto& settings = services_.session.settings();
    // Missing settings count as sRGB. The early return below therefore also covers that case, and
    // the settings can be dereferenced after it.
    const QString space = settings ? QString::fromStdString(settings->colorSpaceOr()) : kColourSpaceSrgb;
    colour_->setVisible(space != kColourSpaceSrgb);
    if (space == kColourSpaceSrgb)
        return;
    const OutputColour output =
        outputColourFor(*settings, services_.preferences.value(prefkeys::kLabProfile).value_or(QString()));
    // The profile can be null. The label then gives the problem instead of a description, and the
    // perceptual choice is disabled.
    const bool perceptual = output.profile && output.profile->hasPerceptual();
    colourSpace_->setText(output.profile ? QStringLiteral("Printed in %1").arg(output.profile->description()) : output.problem);
    colourSpace_->setAccessibleName(colourSpace_->text());
    perceptual_->setEnabled(perceptual);
    perceptual_->setToolTip(perceptual ? QStringLiteral("The whole picture is compressed into what the print can hold")
                                       : QStringLiteral("This colour space has no perceptual table"));
    // If "perceptual" is stored but the profile has no such table, "relative" is marked instead.
    // Only the marks differ: the stored intent stays, and shows again with a profile that has the
    // table.
    const bool chosePerceptual = perceptual && exporter_.options().intent == kIntentPerceptual;
    relative_->setChecked(!chosePerceptual);
    perceptual_->setChecked(chosePerceptual);
}

void ExportDialog::openFinding(const PreflightFinding& chosen)
{
    const PreflightFinding finding = chosen; // the list is cleared as the dialog closes
    reject();
    // The spread comes first, as the frame is one of its own. A finding without a frame only opens
    // the spread.
    services_.session.setActiveIndex(finding.spreadIndex);
    if (finding.frame)
        services_.view.requestFrame(*finding.frame);
}

// The pictures carry the theme's colours in them, so they are drawn again on each change of theme.
// The panel is handed the theme along with its findings, which is why it is refreshed at the end.
void ExportDialog::refreshIcons()
{
    const ThemeName themeName = services_.session.theme();
    close_->setIcon(icons::icon(QStringLiteral("x"), theme::color(themeName, PaletteRole::TextSecondary), 18));
    const QColor accent = theme::color(themeName, PaletteRole::Accent);
    local_->setIconPixmap(icons::pixmap(QStringLiteral("hard-drive-download"), accent, kIconPx));
    print_->setIconPixmap(icons::pixmap(QStringLiteral("printer"), accent, kIconPx));
    proof_->setIconPixmap(icons::pixmap(QStringLiteral("eye"), accent, kIconPx));
    if (proofCard_)
        proofCard_->setIconPixmap(icons::pixmap(QStringLiteral("cloud-upload"), accent, kIconPx));
    refreshResolution();
}

// Closes the dialog and starts the run, at once or after a question when the print check has found
// errors. If the question is declined nothing is exported, and the dialog stays closed.
void ExportDialog::startExport()
{
    // A copy, because the question below is answered later: the run then uses the options that
    // were in force at the click, even if the exporter's have changed since.
    const ExportOptions options = exporter_.options();
    // The count is 0 for a proof and without a print check, so neither is ever asked about.
    // Findings that are not errors do not count: three findings with one error among them lead to
    // the question for "1 error".
    const int errors = options.destination == QLatin1String("proof") || !check_ ? 0 : errorCount(resolution_->findings());
    if (errors == 0) {
        accept();
        lastRun_ = exporter_.exportAlbum(options);
        return;
    }
    ConfirmOptions confirm;
    confirm.title = QStringLiteral("Print with errors?");
    confirm.confirmLabel = QStringLiteral("Export anyway");
    const QString message = errors == 1
                                ? QStringLiteral("The print check found 1 error. Export the album as it is?")
                                : QStringLiteral("The print check found %1 errors. Export the album as it is?").arg(errors);
    // Closed before the question is asked, so that the question does not have to share the window
    // with this dialog.
    accept();
    QPointer<ExportDialog> self(this);
    // The answer comes after this method has returned. With `this` as context the continuation
    // runs in the dialog's thread, and `self` is tested before the exporter and lastRun_ are
    // reached through it.
    services_.session.noticeBoard().askConfirm(message, confirm).then(this, [self, options](bool confirmed) {
        if (self && confirmed)
            self->lastRun_ = self->exporter_.exportAlbum(options);
    });
}

} // namespace quillory
