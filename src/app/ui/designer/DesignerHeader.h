#pragma once
// The designer's header bar: the brand, the album's name, page size and when it was last
// saved, and the buttons, left to right: theme, undo, redo, "Save", "File" (a menu with the
// project file operations), "Export", "Home" and tips.

#include <QFrame>

class QLabel;
class QMenu;
class QPushButton;
class QDateTime;
class QLocale;

namespace quillory {

struct ScreenServices;

class DesignerHeader : public QFrame {
    Q_OBJECT
public:
    explicit DesignerHeader(ScreenServices& services, QWidget* parent = nullptr);

    QMenu* fileMenu() const { return fileMenu_; }

    // "Saved" and the time as hours and minutes, two digits each, in the locale's order.
    static QString savedText(const QDateTime& time, const QLocale& locale);

Q_SIGNALS:
    // "Export": the export dialog is to open.
    void exportRequested();
    void checkRequested();

private:
    void refreshAlbum();
    void refreshHistory();
    void refreshTheme();
    void showFileMenu();
    QPushButton* addButton(const QString& objectName, const QString& text, const QString& title);

    ScreenServices& services_;
    QLabel* brandMark_;
    QLabel* brandName_;
    QLabel* albumName_;
    QLabel* bullet_;
    QLabel* albumSize_;
    QLabel* savedNote_;
    QPushButton* theme_;
    QPushButton* undo_;
    QPushButton* redo_;
    QPushButton* save_;
    QPushButton* file_;
    QPushButton* export_;
    QPushButton* home_;
    QPushButton* tips_;
    QMenu* fileMenu_;
    bool brandImageFailed_ = false;
};

} // namespace quillory
