#pragma once
// "Cover Font": the ten type presets, a search over the installed families (asked of the host
// once, the first time the panel is shown), weight and italic, a font file of the user's own,
// and the way back to the preset's face.

#include "ui/properties/CoverSection.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quillory {

// The family name of an uploaded face: the file name without its last extension ("Custom"
// when that leaves nothing), keeping letters, digits, spaces, underscores and hyphens,
// trimmed; "CustomFont" when nothing is left.
QString uploadedFontFamily(const QString& fileName);

class CoverFontSection : public CoverSection {
    Q_OBJECT
public:
    // At most this many installed families are listed for a search.
    static constexpr int kMaxListedFonts = 600;

    CoverFontSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

    // What "Upload font file" asks for: a path, or empty when cancelled.
    using FontFileChooser = std::function<QString()>;
    void setFontFileChooser(FontFileChooser chooser) { chooseFontFile_ = std::move(chooser); }
    // Makes the face in this file the cover's font; a file that is not a font changes nothing
    // and tells the user so.
    void uploadFontFile(const QString& path);

    bool installedFontsLoaded() const { return fontsLoaded_; }
    const QStringList& installedFonts() const { return installedFonts_; }
    void loadInstalledFonts();

Q_SIGNALS:
    void installedFontsLoadedChanged();

private:
    void refreshFontList();

    FontFileChooser chooseFontFile_;
    QList<QPushButton*> vibeButtons_;
    QLineEdit* fontSearch_ = nullptr;
    QLabel* fontMessage_ = nullptr;
    QListWidget* fontList_ = nullptr;
    QComboBox* weight_ = nullptr;
    QPushButton* italic_ = nullptr;
    QPushButton* upload_ = nullptr;
    QPushButton* useVibeFont_ = nullptr;
    QLabel* uploaded_ = nullptr;

    bool fontsRequested_ = false;
    bool fontsLoaded_ = false;
    QStringList installedFonts_;
    QString fontsEmptyMessage_;
    QString fontListKey_; // what the list shows now
};

} // namespace quillory
