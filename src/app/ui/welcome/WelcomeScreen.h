#pragma once
// The screen shown while no album is open: utility buttons (theme, "Open File"), the brand,
// and two tabs: the recent projects of the local store and the form that creates a new album.
// Every time the album closes the screen starts over from its initial values.

#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace quillory {

class BrandHeader;
class DesignerSession;
class NewAlbumForm;
class RecentProjectsPanel;
struct ScreenServices;

class WelcomeScreen : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Recent, NewAlbum };

    explicit WelcomeScreen(ScreenServices& services, QWidget* parent = nullptr);

    Tab currentTab() const { return tab_; }
    void showTab(Tab tab);
    // Back to the initial values: tab by the recent list, empty search and form, no errors.
    void reset();

    RecentProjectsPanel* recentPanel() const { return recent_; }
    NewAlbumForm* newAlbumForm() const { return form_; }
    BrandHeader* brand() const { return brand_; }

private:
    void applyTheme();
    void recentListArrived();

    DesignerSession& session_;
    Tab tab_ = Tab::Recent;
    // The tab follows the recent list until the first listing after the screen was entered
    // has arrived, unless the user picked a tab first.
    bool tabFollowsListing_ = true;

    QPushButton* themeButton_;
    QPushButton* openFileButton_;
    BrandHeader* brand_;
    QPushButton* recentTab_;
    QPushButton* newAlbumTab_;
    QPushButton* newProjectButton_;
    QStackedWidget* pages_;
    RecentProjectsPanel* recent_;
    NewAlbumForm* form_;
};

} // namespace quillory
