#pragma once
// The strip under the header shown while photos of the open album wait for their original
// files: how many are unavailable, "Locate originals…" to pick the files (progress while the
// photos are imported from them) and "Later" to put the strip away for this session.

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillory {

struct ScreenServices;

class OriginalsBanner : public QWidget {
    Q_OBJECT
public:
    explicit OriginalsBanner(ScreenServices& services, QWidget* parent = nullptr);

    // "{n} original file(s) is/are unavailable —"
    static QString headline(int count);
    // "using saved previews until it is/they are located."
    static QString detail(int count);

private:
    void refresh();
    void drawIcon();

    ScreenServices& services_;
    QLabel* icon_;
    QLabel* headline_;
    QLabel* detail_;
    QLabel* progress_;
    QPushButton* locate_;
    QPushButton* later_;
};

} // namespace quillory
