/*
 * Lets the user pick the cover's typeface from presets, installed families or a font file, along
 * with its weight and slant. The controls send their changes through patch, and refresh sets them
 * again from the cover. The installed families arrive once, through loadInstalledFonts, and are
 * kept here; refreshFontList then filters them by the search text and styles the rows after the
 * active spread's cover. A custom font with empty data stands for an installed family, while an
 * uploaded one carries its bytes as a data URL, and several branches depend on that difference.
 */
#include "ui/properties/CoverFontSection.h"

#include "bus/BusMessage.h"
#include "bus/CommandBus.h"
#include "cover/Vibe.h"
#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/ChevronComboBox.h"

#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

namespace {

Q_LOGGING_CATEGORY(lcFontSection, "quillory.coverpanel")

// Upload files are read whole; a font larger than this is not one a cover needs.
constexpr qint64 kMaxFontFileBytes = 32 * 1024 * 1024;

struct WeightChoice {
    const char* text;
    int weight; // 0: the preset's own
};
// The entry with weight 0 has to stay first, because refresh falls back to index 0 when a cover's
// weight has no entry here.
constexpr WeightChoice kWeights[] = {{"Weight: Default", 0}, {"Thin", 100},   {"Extra Light", 200}, {"Light", 300},
                                     {"Regular", 400},       {"Medium", 500}, {"Semi Bold", 600},   {"Bold", 700},
                                     {"Extra Bold", 800},    {"Black", 900}};

} // namespace

QString uploadedFontFamily(const QString& fileName)
{
    const QString base = QFileInfo(fileName).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "My Font.v2.ttf" leaves "My Font.v2", and the filter below
    // then drops the dot to give "My Fontv2". For ".ttf" the dot is at 0, so the stem is empty and
    // becomes "Custom".
    QString stem = dot >= 0 ? base.left(dot) : base;
    if (stem.isEmpty())
        stem = QStringLiteral("Custom");
    QString kept;
    for (const QChar c : stem)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-'))
            kept.append(c);
    kept = kept.trimmed();
    // A name made only of dropped characters, such as "!!!.ttf", ends up here with nothing kept.
    return kept.isEmpty() ? QStringLiteral("CustomFont") : kept;
}

CoverFontSection::CoverFontSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverFont"), QStringLiteral("Cover Font"), parent)
{
    // The default chooser opens a file dialog, which returns an empty string when cancelled.
    // setFontFileChooser can replace it, so the upload button works with any source of a path.
    chooseFontFile_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Upload font file"), QString(),
                                            QStringLiteral("Fonts (*.ttf *.otf *.woff *.woff2)"));
    };

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < int(kVibeCount); ++i) {
        const Vibe& vibe = vibes()[std::size_t(i)];
        const QString name = fromUtf8View(vibe.name);
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("coverVibeFont%1").arg(i));
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setCheckable(true);
        button->setProperty("coverChoice", true);
        button->setMinimumHeight(64);
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(4, 6, 4, 6);
        inside->setSpacing(2);
        auto* sample = new QLabel(QStringLiteral("Aa"), button);
        sample->setObjectName(QStringLiteral("coverVibeFontSample"));
        // The application style sheet sets the interface face on every label, so the sample
        // names its own face in a rule of its own.
        const auto bundled = bundledfonts::match(QString::fromStdString(primaryFamily(vibe)), vibe.weight, false);
        // A bundled face is named by the family Qt knows it under; without a match, the preset's
        // own primary family name is used.
        const QString family = bundled ? bundled->qtFamily : QString::fromStdString(primaryFamily(vibe));
        sample->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: 22px;").arg(family));
        auto* caption = new QLabel(name, button);
        caption->setObjectName(QStringLiteral("coverVibeFontName"));
        for (QLabel* label : {sample, caption}) {
            label->setAlignment(Qt::AlignCenter);
            // The labels cover the button, so they let mouse events through; otherwise hovering
            // and clicking would land on them instead of the button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(label);
        }
        // The index is captured by value because the loop variable is gone by the time of a click.
        // Choosing a preset also clears the text colour and the custom font, so that the preset's
        // own face is not overridden.
        connect(button, &QPushButton::clicked, this, [this, i] {
            patch([i](CoverFields& cover) {
                cover.vibe = double(i);
                cover.textColor = std::optional<std::string>{};
                cover.customFont = std::optional<CustomFont>{};
            });
        });
        // Two buttons per row: index 5 goes to row 2, column 1.
        grid->addWidget(button, i / 2, i % 2);
        vibeButtons_.append(button);
    }
    body()->addLayout(grid);

    fontSearch_ = new QLineEdit(this);
    fontSearch_->setObjectName(QStringLiteral("coverFontSearch"));
    fontSearch_->setPlaceholderText(QStringLiteral("Search installed fonts…"));
    fontSearch_->setClearButtonEnabled(true);
    auto* customLabel = makeFieldLabel(QStringLiteral("coverCustomFontLabel"), QStringLiteral("Custom font"), fontSearch_, this);
    body()->addWidget(customLabel);
    body()->addWidget(fontSearch_);
    // Typing only filters the list and makes no change to the cover.
    connect(fontSearch_, &QLineEdit::textChanged, this, &CoverFontSection::refreshFontList);

    fontMessage_ = new QLabel(QStringLiteral("Loading fonts…"), this);
    fontMessage_->setObjectName(QStringLiteral("coverFontMessage"));
    fontMessage_->setWordWrap(true);
    fontMessage_->setProperty("propertiesField", true);
    body()->addWidget(fontMessage_);
    fontList_ = new QListWidget(this);
    fontList_->setObjectName(QStringLiteral("coverInstalledFonts"));
    fontList_->setAccessibleName(QStringLiteral("Installed fonts"));
    fontList_->setFixedHeight(180);
    fontList_->setUniformItemSizes(false);
    fontList_->hide();
    // A click may also activate the item: choosing the font already in use adds no step.
    auto choose = [this](QListWidgetItem* item) {
        // The font in use is looked up at click time. The early return needs both the same name
        // and empty data, so picking an installed family that shares its name with an uploaded
        // face still replaces the upload.
        const std::string family = item->text().toStdString();
        const SpreadRef spread = services_.session.activeSpread();
        if (spread && spread->cover.customFont && *spread->cover.customFont && (*spread->cover.customFont)->name == family
            && (*spread->cover.customFont)->data.empty())
            return;
        patch([family](CoverFields& cover) { cover.customFont = std::optional<CustomFont>(CustomFont{family, {}}); });
    };
    connect(fontList_, &QListWidget::itemClicked, this, choose);
    connect(fontList_, &QListWidget::itemActivated, this, choose);
    body()->addWidget(fontList_);

    auto* styleRow = coverFieldRow(this, QStringLiteral("coverFontStyleRow"));
    weight_ = new ChevronComboBox(styleRow);
    weight_->setObjectName(QStringLiteral("coverFontWeight"));
    weight_->setAccessibleName(QStringLiteral("Weight"));
    for (const WeightChoice& choice : kWeights)
        weight_->addItem(QString::fromUtf8(choice.text), choice.weight);
    // activated fires only when the user picks an entry, not on setCurrentIndex, so refresh can
    // set the menu without causing another edit.
    connect(weight_, &QComboBox::activated, this, [this](int index) {
        const int weight = weight_->itemData(index).toInt();
        patch([weight](CoverFields& cover) {
            // Weight 0 stores an empty inner optional, meaning no weight of the cover's own; Bold
            // stores 700.
            cover.fontWeight = weight ? std::optional<double>(weight) : std::optional<double>{};
        });
    });
    styleRow->layout()->addWidget(weight_);
    // The cast is unchecked, so it relies on coverFieldRow giving the row a QHBoxLayout. Another
    // layout type there would make this undefined behaviour.
    static_cast<QHBoxLayout*>(styleRow->layout())->setStretchFactor(weight_, 1);
    italic_ = addChoice(styleRow, QStringLiteral("coverFontItalic"), QStringLiteral("Italic"));
    italic_->setToolTip(QStringLiteral("Italic"));
    QFont slanted = italic_->font();
    slanted.setItalic(true);
    italic_->setFont(slanted);
    italic_->setMinimumWidth(64);
    // The new value is the opposite of what the spread holds, not of the button's checked state,
    // which the click may already have flipped. No spread counts as not italic.
    connect(italic_, &QPushButton::clicked, this, [this] {
        const SpreadRef spread = services_.session.activeSpread();
        const bool italic = spread && spread->cover.fontItalic.value_or(false);
        patch([italic](CoverFields& cover) { cover.fontItalic = !italic; });
    });
    body()->addWidget(styleRow);

    upload_ = new QPushButton(QStringLiteral("Upload font file"), this);
    upload_->setObjectName(QStringLiteral("coverUploadFont"));
    upload_->setAccessibleName(QStringLiteral("Upload font file"));
    connect(upload_, &QPushButton::clicked, this, [this] {
        // An unset chooser is treated like a cancelled one: the path is empty and nothing happens.
        const QString path = chooseFontFile_ ? chooseFontFile_() : QString();
        if (!path.isEmpty())
            uploadFontFile(path);
    });
    body()->addWidget(upload_);
    useVibeFont_ = new QPushButton(QStringLiteral("Use vibe font"), this);
    useVibeFont_->setObjectName(QStringLiteral("coverUseVibeFont"));
    useVibeFont_->setAccessibleName(QStringLiteral("Use vibe font"));
    useVibeFont_->setToolTip(QStringLiteral("Use vibe font"));
    // This stores a present but empty custom font, the same value that clicking a preset leaves,
    // while the chosen preset stays as it was.
    connect(useVibeFont_, &QPushButton::clicked, this,
            [this] { patch([](CoverFields& cover) { cover.customFont = std::optional<CustomFont>{}; }); });
    body()->addWidget(useVibeFont_);
    uploaded_ = new QLabel(this);
    uploaded_->setObjectName(QStringLiteral("coverUploadedFont"));
    uploaded_->setProperty("propertiesField", true);
    body()->addWidget(uploaded_);
}

void CoverFontSection::refresh(const CoverFields& cover)
{
    CoverSection::refresh(cover);
    // The field is an optional inside an optional. Absent and present-but-empty both collapse to
    // no custom font here.
    const std::optional<CustomFont> custom = cover.customFont ? *cover.customFont : std::nullopt;
    const int vibe = cover.vibeIndex(int(kVibeCount));
    // While a custom font is in use no preset is checked, although the cover still has a preset
    // index.
    for (int i = 0; i < vibeButtons_.size(); ++i)
        vibeButtons_[i]->setChecked(!custom && i == vibe);
    const int weight = cover.fontWeight && *cover.fontWeight ? int(**cover.fontWeight) : 0;
    // findData returns -1 for a weight outside the menu, such as 450, and the max turns that into
    // the first entry.
    weight_->setCurrentIndex(std::max(0, weight_->findData(weight)));
    italic_->setChecked(cover.fontItalic.value_or(false));
    useVibeFont_->setVisible(custom.has_value());
    // An installed family has no data, so the label stays hidden for it even though the text below
    // is still set.
    uploaded_->setVisible(custom && !custom->data.empty());
    if (custom)
        uploaded_->setText(QStringLiteral("Uploaded: ") + QString::fromStdString(custom->name));
    // The rows are drawn in the cover's weight and slant and mark its font, so a cover change can
    // alter the list too.
    refreshFontList();
}

void CoverFontSection::uploadFontFile(const QString& path)
{
    QFile file(path);
    const QString shown = QFileInfo(path).fileName();
    // The size is tested before readAll so that an oversized file is never loaded into memory. A
    // file of exactly 33,554,432 bytes still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFontFileBytes) {
        services_.session.noticeBoard().notify(QStringLiteral("Couldn't read the font file %1.").arg(shown), NoticeKind::Error);
        return;
    }
    const QByteArray bytes = file.readAll();
    // Checked before anything is registered or stored: a face is registered once per name
    // for the whole run, so a bad file must not claim the name.
    if (!QRawFont(bytes, 16).isValid()) {
        services_.session.noticeBoard().notify(QStringLiteral("%1 is not a font file this app can use.").arg(shown),
                                               NoticeKind::Error);
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The media type comes from the lower-cased extension: "Face.OTF" gives "font/otf", and a name
    // without one is labelled "font/ttf".
    const QString type = suffix.isEmpty() ? QStringLiteral("font/ttf") : QStringLiteral("font/") + suffix;
    const QString dataUrl = QStringLiteral("data:%1;base64,").arg(type) + QString::fromLatin1(bytes.toBase64());
    const QString family = uploadedFontFamily(path);
    // The face is registered under the same family name the cover will store, and before the edit
    // makes the cover refer to it.
    registerFontFace(family, dataUrl);
    const CustomFont font{family.toStdString(), dataUrl.toStdString()};
    patch([font](CoverFields& cover) { cover.customFont = std::optional<CustomFont>(font); });
}

// Asks the host for the installed families on the first call only. The flag is set before the
// request goes out, so calls made while waiting return at once, and a failed request is not
// repeated.
void CoverFontSection::loadInstalledFonts()
{
    if (fontsRequested_)
        return;
    fontsRequested_ = true;
    // Both success and failure end here. Sorting comes first because std::unique only removes
    // neighbours: Bell, Arial, Arial becomes Arial, Bell. fontsLoaded_ must be true before
    // refreshFontList, which otherwise shows the loading text, and the signal goes last so that
    // listeners find the list filled.
    auto finish = [this](QStringList names, const QString& emptyMessage) {
        QCollator collator;
        std::sort(names.begin(), names.end(),
                  [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        names.erase(std::unique(names.begin(), names.end()), names.end());
        installedFonts_ = names;
        fontsEmptyMessage_ = emptyMessage;
        fontsLoaded_ = true;
        refreshFontList();
        Q_EMIT installedFontsLoadedChanged();
    };
    static const QString noneFound = QStringLiteral("No installed fonts found — type the name above.");
    // Without a bus the load completes immediately with no names, so the signal is emitted before
    // this call returns.
    if (!services_.bus) {
        finish({}, noneFound);
        return;
    }
    QPointer<CoverFontSection> self(this);
    services_.bus->invoke(QStringLiteral("list_system_fonts")).then(this, [self, finish](const BusResult& result) {
        // finish holds a plain pointer to the section, so this check has to come before any use of
        // it.
        if (!self)
            return;
        if (result.isError() || !result.json.is_array()) {
            qCWarning(lcFontSection) << "font list failed" << result.error;
            finish({}, QStringLiteral("Couldn't read installed fonts — type the name above."));
            return;
        }
        QStringList names;
        // Entries that are not strings are skipped, and the rest of the answer is still used.
        for (const Json& name : result.json)
            if (name.is_string())
                names.append(QString::fromStdString(name.get<std::string>()));
        finish(names, noneFound);
    });
}

void CoverFontSection::refreshFontList()
{
    if (!fontsLoaded_) {
        fontMessage_->setText(QStringLiteral("Loading fonts…"));
        fontMessage_->show();
        fontList_->hide();
        return;
    }
    // Blanks around the search text are ignored, and an empty search matches every family. The
    // loop stops as soon as kMaxListedFonts names have matched.
    const QString search = fontSearch_->text().trimmed();
    QStringList shown;
    for (const QString& family : installedFonts_) {
        if (search.isEmpty() || family.contains(search, Qt::CaseInsensitive))
            shown.append(family);
        if (shown.size() == kMaxListedFonts)
            break;
    }
    // The cover is read from the session because typing and the end of loading also lead here,
    // with no cover to pass. Without an active spread, a default cover is used.
    const SpreadRef spread = services_.session.activeSpread();
    const CoverFields cover = spread ? spread->cover : CoverFields{};
    const std::optional<CustomFont> custom = cover.customFont ? *cover.customFont : std::nullopt;
    // A cover without its own weight shows the rows at 400, whereas refresh uses 0 for the same
    // case to select the menu's default entry.
    const int weight = cover.fontWeight && *cover.fontWeight ? int(**cover.fontWeight) : 400;
    const bool italic = cover.fontItalic.value_or(false);
    // Every cover edit refreshes the panel; the list is only rebuilt when what it shows changed.
    const QString key = QStringList{shown.join(QLatin1Char('\n')), QString::number(weight), QString::number(italic),
                                    custom && custom->data.empty() ? QString::fromStdString(custom->name) : QString()}
                            .join(QChar(0));
    // The message depends on the installed families, not on the matches, so a search without hits
    // shows an empty list. These lines come before the key test because the loading text must go
    // even when the rows stay the same.
    fontMessage_->setText(fontsEmptyMessage_);
    fontMessage_->setVisible(installedFonts_.isEmpty());
    fontList_->setVisible(!installedFonts_.isEmpty());
    // The key always contains separators, so it differs from the initial empty one and the first
    // pass always builds the list.
    if (key == fontListKey_)
        return;
    fontListKey_ = key;
    const QSignalBlocker blocker(fontList_);
    fontList_->clear();
    for (const QString& family : shown) {
        // Constructing the item with the list as parent appends it and hands over ownership; clear
        // deletes it on the next rebuild.
        auto* item = new QListWidgetItem(family, fontList_);
        QFont face(family);
        face.setWeight(QFont::Weight(weight));
        face.setItalic(italic);
        item->setFont(face);
        item->setToolTip(family);
        // An uploaded face selects no row, even when an installed family has the same name.
        if (custom && custom->data.empty() && QString::fromStdString(custom->name) == family)
            item->setSelected(true);
    }
}

} // namespace quillory
