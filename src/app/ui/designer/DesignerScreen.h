#pragma once
// The screen shown while an album is open: the header along the top; below it, side by side,
// the photo pool panel, the workspace of the active spread and the properties dock; the
// spread strip along the bottom. The pool panel, the workspace, the strip and the properties
// panel are views of their own, put into their places with the setters (the screen takes
// them and replaces what was there).

#include <QWidget>

namespace quillory {

class DesignerHeader;
class PropertiesDock;
struct ScreenServices;

class DesignerScreen : public QWidget {
    Q_OBJECT
public:
    explicit DesignerScreen(ScreenServices& services, QWidget* parent = nullptr);

    void setPoolPanel(QWidget* panel);       // into "poolSlot"
    void setWorkspace(QWidget* workspace);   // into "workspaceSlot"
    void setSpreadStrip(QWidget* strip);     // into "stripSlot"
    void setPropertiesPanel(QWidget* panel); // into the dock's "propertiesSlot"

    QWidget* poolPanel() const { return pool_; }
    QWidget* workspace() const { return workspace_; }
    QWidget* spreadStrip() const { return strip_; }
    DesignerHeader* header() const { return header_; }
    PropertiesDock* propertiesDock() const { return dock_; }

Q_SIGNALS:
    // The header's "Export": the export dialog is to open.
    void exportRequested();
    void checkRequested();

private:
    static void fill(QWidget* slot, QWidget*& current, QWidget* content);

    ScreenServices& services_;
    DesignerHeader* header_;
    QWidget* poolSlot_;
    QWidget* workspaceSlot_;
    QWidget* stripSlot_;
    PropertiesDock* dock_;
    QWidget* pool_ = nullptr;
    QWidget* workspace_ = nullptr;
    QWidget* strip_ = nullptr;
};

} // namespace quillory
