#pragma once
// The layout picker at the top of the properties panel, shown while an automatic layout runs
// or while the picker is open with proposals: the heading ("Arranging photos..." while busy,
// else "Smart Spread Layouts") with "Dismiss", the style tabs "Edge to Edge" and "Editorial"
// (Home, End and the arrow keys move between them), and the proposals of the chosen tab as
// miniature spreads (disabled while busy). Choosing one applies it to the spread it was proposed
// for, while that is the current spread; the picker stays open.

#include "layout/LayoutCandidate.h"
#include "session/LayoutPicker.h"
#include "ui/properties/PropertiesSection.h"

#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quillory {

class CandidateMiniature;
struct ScreenServices;

class LayoutPickerSection : public PropertiesSection {
    Q_OBJECT
public:
    static constexpr int kColumns = 2;

    explicit LayoutPickerSection(ScreenServices& services, QWidget* parent = nullptr);

    // Follows the session's picker state.
    void refresh();
    const QList<CandidateMiniature*>& candidateButtons() const { return candidates_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildCandidates();
    void selectStyle(LayoutStyle style, bool focusTab);
    QPushButton* tab(LayoutStyle style) const;
    void applyTheme();
    double spreadShape() const;

    ScreenServices& services_;
    QLabel* icon_;
    QPushButton* dismiss_;
    QWidget* tabList_;
    QPushButton* edgeTab_;
    QPushButton* editorialTab_;
    QWidget* options_;
    QGridLayout* grid_;
    QList<CandidateMiniature*> candidates_;
    // What the shown buttons were made from.
    std::vector<LayoutCandidate> shownCandidates_;
    std::vector<PhotoRef> shownPhotos_;
    std::string shownSpreadId_;
};

} // namespace quillory
