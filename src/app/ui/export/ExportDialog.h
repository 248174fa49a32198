#pragma once
// "Export Album": the choices of an export (destination, quality, format, JPEG compression,
// pages, photo numbers, the rendering intent when the album prints in another colour space
// than sRGB, or the online album of a proof), the print check of the chosen spreads (every
// finding of the preflight; a click on one opens its spread with the frame selected), and the
// button that starts the run: "Export anyway" while findings are listed, and errors ask for a
// confirmation first. The choices are the exporter's options, kept for
// the session: every opening shows the last ones. Drawn as a card; Escape, "Close", "Cancel" and a click outside it close it.
//
// It also installs the run's own dialogs: the progress dialog, the "Files already exist"
// question as the exporter's conflict resolver, and "Proof is ready"; and, with a proof
// service, its "Proof service" and sign-in dialogs. Keep one for the window's life.

#include "output/ExportRun.h"
#include "output/Preflight.h"

#include <QDialog>
#include <QFuture>
#include <QPointer>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace quillory {

class AlbumExport;
class ExportConflictDialog;
class ExportProgressDialog;
class OptionCard;
class PreflightPanel;
class ProofFields;
class ProofResultDialog;
class ProofServiceDialog;
class ProofSignInDialog;
class ResolutionCheck;
struct ScreenServices;

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // `services.exporter` is required; without `services.bus` the resolution check is left out.
    explicit ExportDialog(ScreenServices& services, QWidget* parent = nullptr);
    ~ExportDialog() override;

    // Shows the dialog with the last choices and starts the resolution check.
    void present();

    // The run started by the last press of "Export".
    QFuture<ExportOutcome> lastRun() const { return lastRun_; }
    // The row of destination cards; the proof destination's card joins it.
    QHBoxLayout* destinationRow() const { return destinations_; }
    ExportProgressDialog* progressDialog() const { return progress_; }
    ExportConflictDialog* conflictDialog() const { return conflicts_; }
    ProofResultDialog* proofResultDialog() const;
    ProofServiceDialog* proofServiceDialog() const { return proofService_; }
    ProofSignInDialog* proofSignInDialog() const { return proofSignIn_; }

private:
    void buildCard();
    void refresh();
    void refreshResolution();
    void refreshColour();
    // The findings of the print check for the present choices; empty until measured.
    std::vector<PreflightFinding> findings() const;
    void openFinding(const PreflightFinding& finding);
    void refreshIcons();
    void change(const std::function<void(ExportOptions&)>& edit);
    void startExport();

    ScreenServices& services_;
    AlbumExport& exporter_;
    ResolutionCheck* check_ = nullptr;
    QPointer<ExportProgressDialog> progress_;
    QPointer<ExportConflictDialog> conflicts_;
    QFuture<ExportOutcome> lastRun_;
    QPointer<QDialog> proofResult_; // a ProofResultDialog
    ProofServiceDialog* proofService_ = nullptr;
    ProofSignInDialog* proofSignIn_ = nullptr;

    QToolButton* close_ = nullptr;
    QHBoxLayout* destinations_ = nullptr;
    OptionCard* local_ = nullptr;
    OptionCard* proofCard_ = nullptr;
    ProofFields* proofFields_ = nullptr;
    QWidget* localFields_ = nullptr;
    QPushButton* serviceButton_ = nullptr;
    QPushButton* signInButton_ = nullptr;
    OptionCard* print_ = nullptr;
    OptionCard* proof_ = nullptr;
    QPushButton* jpeg_ = nullptr;
    QPushButton* png_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QWidget* compression_ = nullptr;
    OptionCard* lossless_ = nullptr;
    OptionCard* optimized_ = nullptr;
    QPushButton* allPages_ = nullptr;
    QPushButton* currentPage_ = nullptr;
    QCheckBox* numbers_ = nullptr;
    QWidget* colour_ = nullptr;
    QLabel* colourSpace_ = nullptr;
    QPushButton* relative_ = nullptr;
    QPushButton* perceptual_ = nullptr;

    PreflightPanel* resolution_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* export_ = nullptr;
};

// Where a photo of the print check prints and its name: "Spread 3 · Photo 2 · beach.jpg", or
// for the cover "Cover · Front photo · beach.jpg"; spreads go by their strip labels.
QString photoOnSpreadText(const PhotoOnSpread& photo);
// One line of the resolution check: "Spread 3 · Photo 2 · beach.jpg · 142 dpi".
QString lowResolutionLine(const LowResolutionPhoto& photo);
// One damaged photo of the check: "Spread 3 · Photo 2 · beach.jpg · damaged: prints only in part".
QString damagedLine(const PhotoOnSpread& photo);

} // namespace quillory
