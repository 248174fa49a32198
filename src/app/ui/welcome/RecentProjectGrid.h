#pragma once
// The grid of recent-project cards. Only the cards in view are painted; a click opens a card
// or, on its remove button, asks to remove it. Enter opens the current card and Delete removes
// it, so the grid works from the keyboard too.

#include "session/ThemeName.h"

#include <QListView>

namespace quillory {

class RecentProjectCard;

class RecentProjectGrid : public QListView {
    Q_OBJECT
public:
    explicit RecentProjectGrid(QWidget* parent = nullptr);

    void setTheme(ThemeName theme);
    RecentProjectCard* cardDelegate() const { return card_; }
    // Where the remove button of a row lies, in viewport coordinates.
    QRect removeButtonRect(int row) const;

Q_SIGNALS:
    void openRequested(int row);
    void removeRequested(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void fitCardsToWidth();
    void updateHover(const QPoint& position);

    RecentProjectCard* card_;
    int hoverRow_ = -1;
    bool hoverRemove_ = false;
    int pressedRow_ = -1;
};

} // namespace quillory
