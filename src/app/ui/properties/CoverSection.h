#pragma once
// A section of the cover's properties panel: its controls write the cover through the
// session, one undoable step per change; sliders commit on release or on a single key step,
// colours preview live and become a step when the edit is finished. The panel shows the
// cover's values in every section after each change.

#include "document/Album.h"
#include "ui/properties/PropertiesSection.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace quillory {

class ColourButton;
struct ScreenServices;

class CoverSection : public PropertiesSection {
    Q_OBJECT
public:
    CoverSection(ScreenServices& services, const QString& objectName, const QString& heading, QWidget* parent);
    ~CoverSection() override;

    // Shows the cover's values; a slider being dragged keeps its own.
    virtual void refresh(const CoverFields& cover);

protected:
    struct Slider;

    // A labelled slider over [min, max] in steps of `step`, in `owner`'s column.
    Slider* addSlider(QWidget* owner, const QString& name, double min, double max, double step,
                      std::function<QString(double)> caption, std::function<double(const CoverFields&)> read,
                      std::function<void(CoverFields&, double)> write);
    // A checkable choice button at the end of `row`.
    QPushButton* addChoice(QWidget* row, const QString& name, const QString& text);
    void patch(const std::function<void(CoverFields&)>& change);
    // A colour button named `name` at the end of `row`, after its label (named `name` +
    // "Label") and a stretch; it previews and commits through `write`.
    ColourButton* addColourField(QWidget* row, const QString& name, const QString& label,
                                 std::function<void(CoverFields&, const std::string&)> write);
    // A colour control whose live changes preview on the cover and whose finished edit is a step.
    void connectColour(ColourButton* button, std::function<void(CoverFields&, const std::string&)> write);

    ScreenServices& services_;

private:
    std::vector<std::unique_ptr<Slider>> sliders_;
};

// A row of controls side by side, and a column of fields, named `name`.
QWidget* coverFieldRow(QWidget* parent, const QString& name);
QWidget* coverFieldBox(QWidget* parent, const QString& name);
QVBoxLayout* coverFieldColumn(QWidget* box);
// A share as a whole percentage ("35"), a word with a capital first letter, UTF-8 text.
QString percentText(double value);
QString capitalised(const QString& word);
QString fromUtf8View(std::string_view text);

} // namespace quillory
