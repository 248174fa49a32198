#pragma once
// The properties panel of the cover, built from its sections: its colour themes ("Vibes"),
// the title typeface, the texts and their shadow, the back logo, the back page and the
// spine. Every control writes the cover through the session, one undoable step per change;
// the panel shows the cover's values in every section after each change.

#include "ui/properties/CoverFontSection.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace quillory {

class CoverSection;
struct ScreenServices;

class CoverPropertiesPanel : public QWidget {
    Q_OBJECT
public:
    // At most this many installed families are listed for a search.
    static constexpr int kMaxListedFonts = CoverFontSection::kMaxListedFonts;

    explicit CoverPropertiesPanel(ScreenServices& services, QWidget* parent = nullptr);

    // What "Upload font file" asks for: a path, or empty when cancelled. A file dialog by
    // default; tests script it.
    using FontFileChooser = CoverFontSection::FontFileChooser;
    void setFontFileChooser(FontFileChooser chooser) { font_->setFontFileChooser(std::move(chooser)); }
    // Makes the face in this file the cover's font; a file that is not a font changes nothing
    // and tells the user so.
    void uploadFontFile(const QString& path) { font_->uploadFontFile(path); }

    // The installed families, once loaded (sorted, unique); the list asks the host once, the
    // first time the panel is shown.
    bool installedFontsLoaded() const { return font_->installedFontsLoaded(); }
    const QStringList& installedFonts() const { return font_->installedFonts(); }
    void loadInstalledFonts() { font_->loadInstalledFonts(); }

Q_SIGNALS:
    void installedFontsLoadedChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ScreenServices& services_;
    CoverFontSection* font_ = nullptr;
    QList<CoverSection*> sections_;
};

} // namespace quillory
