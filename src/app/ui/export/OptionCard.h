#pragma once
// A choice in the export dialog drawn as a card: a title over a short note, optionally with
// an icon, marked while it is the active choice of its group. A checkable button, so it
// takes focus, clicks and keys like any other.

#include <QPushButton>

class QLabel;

namespace quillory {

class OptionCard : public QPushButton {
    Q_OBJECT
public:
    OptionCard(const QString& title, const QString& note, QWidget* parent = nullptr);

    QString title() const { return title_; }
    // Another title in place of the first (a card that reads "Connecting…" while busy).
    void setTitle(const QString& title);
    // A lucide icon shown before the texts; null to show none.
    void setIconPixmap(const QPixmap& pixmap);

    QSize sizeHint() const override;
    // A card sized for its texts on one line each, unless its note may wrap (a row of long
    // notes): the title never shrinks, and the note wraps under it when the card is narrow.
    void setNoteWraps(bool wraps);
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return noteWraps_; }
    int heightForWidth(int width) const override;

private:
    QString title_;
    QLabel* icon_;
    QLabel* titleLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    bool noteWraps_ = false;
};

} // namespace quillory
