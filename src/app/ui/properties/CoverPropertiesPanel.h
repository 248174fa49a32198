#pragma once
// The properties panel of the cover: its colour themes ("Vibes"), the title typeface, the
// texts and their shadow, the back logo, the back page and the spine. Every control writes
// the cover through the session, one undoable step per change; sliders commit on release or
// on a single key step, text fields when editing finishes.

#include "document/Album.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillory {

class ColourButton;
class LiveEditSlider;
class PropertiesSection;
struct ScreenServices;

// The family name of an uploaded face: the file name without its last extension ("Custom"
// when that leaves nothing), keeping letters, digits, spaces, underscores and hyphens,
// trimmed; "CustomFont" when nothing is left.
QString uploadedFontFamily(const QString& fileName);

class CoverPropertiesPanel : public QWidget {
    Q_OBJECT
public:
    // At most this many installed families are listed for a search.
    static constexpr int kMaxListedFonts = 600;

    explicit CoverPropertiesPanel(ScreenServices& services, QWidget* parent = nullptr);
    ~CoverPropertiesPanel() override;

    // What "Upload font file" asks for: a path, or empty when cancelled. A file dialog by
    // default; tests script it.
    using FontFileChooser = std::function<QString()>;
    void setFontFileChooser(FontFileChooser chooser);
    // Makes the face in this file the cover's font; a file that is not a font changes nothing
    // and tells the user so.
    void uploadFontFile(const QString& path);

    // The installed families, once loaded (sorted, unique); the list asks the host once, the
    // first time the panel is shown.
    bool installedFontsLoaded() const { return fontsLoaded_; }
    const QStringList& installedFonts() const { return installedFonts_; }
    void loadInstalledFonts();

Q_SIGNALS:
    void installedFontsLoadedChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Slider;

    void buildVibes();
    void buildFont();
    void buildText();
    void buildLogo();
    void buildBack();
    void buildSpine();
    Slider* addSlider(QWidget* owner, const QString& name, double min, double max, double step,
                      std::function<QString(double)> caption, std::function<double(const CoverFields&)> read,
                      std::function<void(CoverFields&, double)> write);
    QPushButton* addChoice(QWidget* row, const QString& name, const QString& text);

    void patch(const std::function<void(CoverFields&)>& change);
    // A colour control whose live changes preview on the cover and whose finished edit is a step.
    void connectColour(ColourButton* button, std::function<void(CoverFields&, const std::string&)> write);
    void refresh();
    void refreshFontList();
    void addLogo();
    void applyTheme();

    ScreenServices& services_;
    FontFileChooser chooseFontFile_;

    PropertiesSection* vibes_ = nullptr;
    QList<QPushButton*> themeCards_;
    QPushButton* clearVibe_ = nullptr;

    QList<QPushButton*> vibeButtons_;
    QLineEdit* fontSearch_ = nullptr;
    QLabel* fontMessage_ = nullptr;
    QListWidget* fontList_ = nullptr;
    QComboBox* weight_ = nullptr;
    QPushButton* italic_ = nullptr;
    QPushButton* upload_ = nullptr;
    QPushButton* useVibeFont_ = nullptr;
    QLabel* uploaded_ = nullptr;

    QLineEdit* title_ = nullptr;
    QLineEdit* eventName_ = nullptr;
    QLineEdit* date_ = nullptr;
    QList<QPushButton*> alignButtons_;
    ColourButton* textColour_ = nullptr;
    QPushButton* shadow_ = nullptr;
    QWidget* shadowFields_ = nullptr;
    ColourButton* shadowColour_ = nullptr;

    QPushButton* logoButton_ = nullptr;
    QPushButton* removeLogo_ = nullptr;
    QWidget* logoFields_ = nullptr;

    QPushButton* backPhoto_ = nullptr;
    QPushButton* backSolid_ = nullptr;
    QWidget* backColourField_ = nullptr;
    ColourButton* backColour_ = nullptr;
    QWidget* grainSizeField_ = nullptr;

    QPushButton* spineFront_ = nullptr;
    QPushButton* spineCustom_ = nullptr;
    QWidget* spineColourField_ = nullptr;
    ColourButton* spineColour_ = nullptr;

    QList<Slider*> sliders_;

    bool fontsRequested_ = false;
    bool fontsLoaded_ = false;
    QStringList installedFonts_;
    QString fontsEmptyMessage_;
    QString fontListKey_; // what the list shows now
};

} // namespace quillory
