#pragma once
// "Check album": the print check of the whole album on demand, as the export dialog runs it
// before an export (every spread, at 300 dpi, with the album's bleed). A click on a finding
// closes the dialog and opens its spread with the frame selected. Drawn as a card; Escape,
// "Close" and a click outside it close it.

#include <QDialog>

class QToolButton;

namespace quillory {

class PreflightPanel;
class ResolutionCheck;
struct ScreenServices;

class CheckAlbumDialog : public QDialog {
    Q_OBJECT
public:
    // `services.bus` is required: the pictures are measured through it.
    explicit CheckAlbumDialog(ScreenServices& services, QWidget* parent = nullptr);

    // Shows the dialog and checks the album as it is now.
    void present();

private:
    void refresh();

    ScreenServices& services_;
    ResolutionCheck* check_;
    PreflightPanel* panel_;
    QToolButton* close_;
};

} // namespace quillory
