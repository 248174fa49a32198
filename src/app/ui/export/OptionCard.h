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
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString title_;
    QLabel* icon_;
    QLabel* titleLabel_ = nullptr;
};

} // namespace quillory
