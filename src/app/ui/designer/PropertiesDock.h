#pragma once
// The right-hand column of the designer screen: a title bar with the toggle that collapses
// the column to a narrow rail and expands it again, and below it the properties panel of
// the current spread.

#include <QFrame>

class QLabel;
class QPushButton;

namespace quillory {

struct ScreenServices;

class PropertiesDock : public QFrame {
    Q_OBJECT
public:
    static constexpr int kExpandedWidthPx = 320;
    static constexpr int kCollapsedWidthPx = 48;

    explicit PropertiesDock(ScreenServices& services, QWidget* parent = nullptr);

    // Puts the properties panel into the dock (the dock takes it); replaces one set before.
    void setPanel(QWidget* panel);
    QWidget* panel() const { return panel_; }

private:
    void follow();

    ScreenServices& services_;
    QWidget* titleBar_;
    QLabel* title_;
    QPushButton* toggle_;
    QWidget* body_;
    QWidget* panel_ = nullptr;
};

} // namespace quillory
