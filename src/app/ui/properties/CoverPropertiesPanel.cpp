#include "ui/properties/CoverPropertiesPanel.h"

#include "bus/BusMessage.h"
#include "bus/CommandBus.h"
#include "cover/CoverGeometry.h"
#include "cover/CoverTheme.h"
#include "cover/Vibe.h"
#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "session/DesignerSession.h"
#include "session/PhotoImport.h"
#include "session/PhotoServices.h"
#include "ui/common/ChevronComboBox.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/colour/ColourButton.h"
#include "ui/properties/LiveEditSlider.h"
#include "ui/properties/PropertiesSection.h"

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
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

namespace {

Q_LOGGING_CATEGORY(lcCoverPanel, "quillory.coverpanel")

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Upload files are read whole; a font larger than this is not one a cover needs.
constexpr qint64 kMaxFontFileBytes = 32 * 1024 * 1024;

struct WeightChoice {
    const char* text;
    int weight; // 0: the preset's own
};
constexpr WeightChoice kWeights[] = {{"Weight: Default", 0}, {"Thin", 100},       {"Extra Light", 200}, {"Light", 300},
                                     {"Regular", 400},       {"Medium", 500},     {"Semi Bold", 600},   {"Bold", 700},
                                     {"Extra Bold", 800},    {"Black", 900}};

// A theme's button: its card gradient behind its name, with a dot when it is the album's
// active theme.
class ThemeCard : public QPushButton {
public:
    ThemeCard(const CoverTheme& theme, QWidget* parent)
        : QPushButton(parent)
    {
        static const QRegularExpression colourPattern(QStringLiteral("#[0-9a-fA-F]{3,8}"));
        static const QRegularExpression anglePattern(QStringLiteral("(-?[0-9.]+)deg"));
        const QString card = qs(theme.card);
        for (auto it = colourPattern.globalMatch(card); it.hasNext();)
            stops_.append(QColor(it.next().captured(0)));
        const auto angle = anglePattern.match(card);
        angle_ = angle.hasMatch() ? angle.captured(1).toDouble() : 180.0;
        setText(qs(theme.name));
        setMinimumHeight(56);
        setCursor(Qt::PointingHandCursor);
    }
    void setActive(bool active)
    {
        active_ = active;
        update();
    }
    void setDotColour(const QColor& dot, const QColor& focus)
    {
        dot_ = dot;
        focus_ = focus;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // A CSS angle runs clockwise from "to top"; the gradient line spans the box's corners.
        const double radians = angle_ * M_PI / 180.0;
        const QPointF direction(std::sin(radians), -std::cos(radians));
        const double half = (std::abs(box.width() * direction.x()) + std::abs(box.height() * direction.y())) / 2;
        QLinearGradient gradient(box.center() - direction * half, box.center() + direction * half);
        for (int i = 0; i < stops_.size(); ++i)
            gradient.setColorAt(stops_.size() == 1 ? 0.0 : double(i) / (stops_.size() - 1), stops_[i]);
        QPainterPath shape;
        shape.addRoundedRect(box, theme::kRadiusPx, theme::kRadiusPx);
        painter.fillPath(shape, gradient);
        if (hasFocus() || underMouse()) {
            painter.setPen(QPen(focus_, 2));
            painter.drawPath(shape);
        }
        // Dark text on light cards, light text on dark ones, both from the palettes.
        double lightness = 0;
        for (const QColor& stop : stops_)
            lightness += stop.lightnessF() / std::max<qsizetype>(1, stops_.size());
        const ThemeName textTheme = lightness > 0.6 ? ThemeName::Light : ThemeName::Dark;
        painter.setPen(theme::color(textTheme, PaletteRole::TextPrimary));
        QFont label = font();
        label.setWeight(QFont::DemiBold);
        painter.setFont(label);
        painter.drawText(box.adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignBottom, text());
        if (active_) {
            painter.setPen(QPen(theme::color(textTheme, PaletteRole::TextPrimary), 1.5));
            painter.setBrush(dot_);
            painter.drawEllipse(QPointF(box.right() - 12, box.top() + 12), 5, 5);
        }
    }

private:
    QList<QColor> stops_;
    double angle_ = 180;
    bool active_ = false;
    QColor dot_, focus_;
};

QWidget* fieldRow(QWidget* parent, const QString& name)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return row;
}

QWidget* fieldBox(QWidget* parent, const QString& name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return box;
}

QVBoxLayout* column(QWidget* box) { return static_cast<QVBoxLayout*>(box->layout()); }

QString percent(double value) { return QString::number(std::lround(value * 100)); }

QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

} // namespace

QString uploadedFontFamily(const QString& fileName)
{
    const QString base = QFileInfo(fileName).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    QString stem = dot >= 0 ? base.left(dot) : base;
    if (stem.isEmpty())
        stem = QStringLiteral("Custom");
    QString kept;
    for (const QChar c : stem)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-'))
            kept.append(c);
    kept = kept.trimmed();
    return kept.isEmpty() ? QStringLiteral("CustomFont") : kept;
}

// A slider over a range of decimals, in whole steps; its label shows the value.
struct CoverPropertiesPanel::Slider {
    QLabel* label = nullptr;
    LiveEditSlider* slider = nullptr;
    double min = 0;
    double step = 1;
    std::function<QString(double)> caption;
    std::function<double(const CoverFields&)> read;
    std::function<void(CoverFields&, double)> write;

    double valueAt(int position) const { return std::round((min + position * step) * 1e6) / 1e6; }
    int positionOf(double value) const { return int(std::lround((value - min) / step)); }
};

CoverPropertiesPanel::CoverPropertiesPanel(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("coverPropertiesPanel"));
    setAccessibleName(QStringLiteral("Cover properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    chooseFontFile_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Upload font file"), QString(),
                                            QStringLiteral("Fonts (*.ttf *.otf *.woff *.woff2)"));
    };

    buildVibes();
    buildFont();
    buildText();
    buildLogo();
    buildBack();
    buildSpine();

    DesignerSession& session = services_.session;
    connect(&session, &DesignerSession::spreadsChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::activeIndexChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::settingsChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::themeChanged, this, &CoverPropertiesPanel::applyTheme);
    applyTheme();
    refresh();
}

CoverPropertiesPanel::~CoverPropertiesPanel() { qDeleteAll(sliders_); }

void CoverPropertiesPanel::setFontFileChooser(FontFileChooser chooser) { chooseFontFile_ = std::move(chooser); }

void CoverPropertiesPanel::patch(const std::function<void(CoverFields&)>& change) { services_.session.patchCover(change); }

void CoverPropertiesPanel::connectColour(ColourButton* button, std::function<void(CoverFields&, const std::string&)> write)
{
    // The cover follows the colour live; the edit becomes one step when it is finished.
    connect(button, &ColourButton::colourChanged, this, [this, write = std::move(write)](const QString& colour) {
        const std::string value = colour.toStdString();
        services_.session.previewCover([&](CoverFields& cover) { write(cover, value); });
    });
    connect(button, &ColourButton::editFinished, &services_.session, &DesignerSession::endPreview);
}

QPushButton* CoverPropertiesPanel::addChoice(QWidget* row, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, row);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setProperty("coverChoice", true);
    row->layout()->addWidget(button);
    return button;
}

CoverPropertiesPanel::Slider* CoverPropertiesPanel::addSlider(QWidget* owner, const QString& name, double min, double max,
                                                              double step, std::function<QString(double)> caption,
                                                              std::function<double(const CoverFields&)> read,
                                                              std::function<void(CoverFields&, double)> write)
{
    auto* slider = new Slider;
    slider->min = min;
    slider->step = step;
    slider->caption = std::move(caption);
    slider->read = std::move(read);
    slider->write = std::move(write);
    slider->slider = new LiveEditSlider(owner);
    slider->slider->setObjectName(name);
    slider->slider->setOrientation(Qt::Horizontal);
    slider->slider->setRange(0, slider->positionOf(max));
    slider->label = makeFieldLabel(name + QStringLiteral("Label"), QString(), slider->slider, owner);
    auto* box = column(owner);
    box->addWidget(slider->label);
    box->addWidget(slider->slider);
    sliders_.append(slider);

    auto show = [this, slider](int position) {
        const QString text = slider->caption(slider->valueAt(position));
        slider->label->setText(text);
        slider->slider->setAccessibleName(text);
    };
    auto commit = [this, slider](int position) {
        const double value = slider->valueAt(position);
        const SpreadRef spread = services_.session.activeSpread();
        if (spread && spread->isCover() && slider->read(spread->cover) == value)
            return;
        patch([slider, value](CoverFields& cover) { slider->write(cover, value); });
    };
    connect(slider->slider, &LiveEditSlider::dragChanged, this, show);
    connect(slider->slider, &LiveEditSlider::dragEnded, this, [slider, commit] { commit(slider->slider->value()); });
    connect(slider->slider, &LiveEditSlider::stepped, this, [show, commit](int position) {
        show(position);
        commit(position);
    });
    return slider;
}

// ---- Vibes --------------------------------------------------------------------------------------

void CoverPropertiesPanel::buildVibes()
{
    auto* section = new PropertiesSection(QStringLiteral("coverVibes"), QStringLiteral("Vibes"), this);
    vibes_ = section;
    auto* hint = new QLabel(QStringLiteral("One tap sets the cover colours, font and the album spread background."), section);
    hint->setObjectName(QStringLiteral("coverVibesHint"));
    hint->setWordWrap(true);
    hint->setProperty("propertiesField", true);
    section->body()->addWidget(hint);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const CoverTheme& theme : coverThemes()) {
        auto* card = new ThemeCard(theme, section);
        const QString name = qs(theme.name);
        card->setObjectName(QStringLiteral("coverThemeCard") + QString(name).remove(QLatin1Char(' ')));
        card->setAccessibleName(name);
        card->setToolTip(QStringLiteral("Apply the %1 vibe to the whole album").arg(name));
        connect(card, &QPushButton::clicked, this, [this, &theme] { services_.session.applyCoverTheme(theme); });
        grid->addWidget(card, index / 2, index % 2);
        themeCards_.append(card);
        ++index;
    }
    section->body()->addLayout(grid);
    clearVibe_ = new QPushButton(QStringLiteral("Clear vibe"), section);
    clearVibe_->setObjectName(QStringLiteral("coverClearVibe"));
    clearVibe_->setAccessibleName(QStringLiteral("Clear vibe"));
    clearVibe_->setToolTip(QStringLiteral("Remove the vibe — white spreads + neutral cover (keeps your photos, logo & title)"));
    connect(clearVibe_, &QPushButton::clicked, this, [this] { services_.session.clearCoverTheme(); });
    section->body()->addWidget(clearVibe_);
    layout()->addWidget(section);
}

// ---- Cover Font ---------------------------------------------------------------------------------

void CoverPropertiesPanel::buildFont()
{
    auto* section = new PropertiesSection(QStringLiteral("coverFont"), QStringLiteral("Cover Font"), this);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < int(kVibeCount); ++i) {
        const Vibe& vibe = vibes()[std::size_t(i)];
        const QString name = qs(vibe.name);
        auto* button = new QPushButton(section);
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
        const QString family = bundled ? bundled->qtFamily : QString::fromStdString(primaryFamily(vibe));
        sample->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: 22px;").arg(family));
        auto* caption = new QLabel(name, button);
        caption->setObjectName(QStringLiteral("coverVibeFontName"));
        for (QLabel* label : {sample, caption}) {
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(label);
        }
        connect(button, &QPushButton::clicked, this, [this, i] {
            patch([i](CoverFields& cover) {
                cover.vibe = double(i);
                cover.textColor = std::optional<std::string>{};
                cover.customFont = std::optional<CustomFont>{};
            });
        });
        grid->addWidget(button, i / 2, i % 2);
        vibeButtons_.append(button);
    }
    section->body()->addLayout(grid);

    fontSearch_ = new QLineEdit(section);
    fontSearch_->setObjectName(QStringLiteral("coverFontSearch"));
    fontSearch_->setPlaceholderText(QStringLiteral("Search installed fonts…"));
    fontSearch_->setClearButtonEnabled(true);
    auto* customLabel = makeFieldLabel(QStringLiteral("coverCustomFontLabel"), QStringLiteral("Custom font"), fontSearch_, section);
    section->body()->addWidget(customLabel);
    section->body()->addWidget(fontSearch_);
    connect(fontSearch_, &QLineEdit::textChanged, this, &CoverPropertiesPanel::refreshFontList);

    fontMessage_ = new QLabel(QStringLiteral("Loading fonts…"), section);
    fontMessage_->setObjectName(QStringLiteral("coverFontMessage"));
    fontMessage_->setWordWrap(true);
    fontMessage_->setProperty("propertiesField", true);
    section->body()->addWidget(fontMessage_);
    fontList_ = new QListWidget(section);
    fontList_->setObjectName(QStringLiteral("coverInstalledFonts"));
    fontList_->setAccessibleName(QStringLiteral("Installed fonts"));
    fontList_->setFixedHeight(180);
    fontList_->setUniformItemSizes(false);
    fontList_->hide();
    // A click may also activate the item: choosing the font already in use adds no step.
    auto choose = [this](QListWidgetItem* item) {
        const std::string family = item->text().toStdString();
        const SpreadRef spread = services_.session.activeSpread();
        if (spread && spread->cover.customFont && *spread->cover.customFont
            && (*spread->cover.customFont)->name == family && (*spread->cover.customFont)->data.empty())
            return;
        patch([family](CoverFields& cover) { cover.customFont = std::optional<CustomFont>(CustomFont{family, {}}); });
    };
    connect(fontList_, &QListWidget::itemClicked, this, choose);
    connect(fontList_, &QListWidget::itemActivated, this, choose);
    section->body()->addWidget(fontList_);

    auto* styleRow = fieldRow(section, QStringLiteral("coverFontStyleRow"));
    weight_ = new ChevronComboBox(styleRow);
    weight_->setObjectName(QStringLiteral("coverFontWeight"));
    weight_->setAccessibleName(QStringLiteral("Weight"));
    for (const WeightChoice& choice : kWeights)
        weight_->addItem(QString::fromUtf8(choice.text), choice.weight);
    connect(weight_, &QComboBox::activated, this, [this](int index) {
        const int weight = weight_->itemData(index).toInt();
        patch([weight](CoverFields& cover) {
            cover.fontWeight = weight ? std::optional<double>(weight) : std::optional<double>{};
        });
    });
    styleRow->layout()->addWidget(weight_);
    static_cast<QHBoxLayout*>(styleRow->layout())->setStretchFactor(weight_, 1);
    italic_ = addChoice(styleRow, QStringLiteral("coverFontItalic"), QStringLiteral("Italic"));
    italic_->setToolTip(QStringLiteral("Italic"));
    QFont slanted = italic_->font();
    slanted.setItalic(true);
    italic_->setFont(slanted);
    italic_->setMinimumWidth(64);
    connect(italic_, &QPushButton::clicked, this, [this] {
        const SpreadRef spread = services_.session.activeSpread();
        const bool italic = spread && spread->cover.fontItalic.value_or(false);
        patch([italic](CoverFields& cover) { cover.fontItalic = !italic; });
    });
    section->body()->addWidget(styleRow);

    upload_ = new QPushButton(QStringLiteral("Upload font file"), section);
    upload_->setObjectName(QStringLiteral("coverUploadFont"));
    upload_->setAccessibleName(QStringLiteral("Upload font file"));
    connect(upload_, &QPushButton::clicked, this, [this] {
        const QString path = chooseFontFile_ ? chooseFontFile_() : QString();
        if (!path.isEmpty())
            uploadFontFile(path);
    });
    section->body()->addWidget(upload_);
    useVibeFont_ = new QPushButton(QStringLiteral("Use vibe font"), section);
    useVibeFont_->setObjectName(QStringLiteral("coverUseVibeFont"));
    useVibeFont_->setAccessibleName(QStringLiteral("Use vibe font"));
    useVibeFont_->setToolTip(QStringLiteral("Use vibe font"));
    connect(useVibeFont_, &QPushButton::clicked, this,
            [this] { patch([](CoverFields& cover) { cover.customFont = std::optional<CustomFont>{}; }); });
    section->body()->addWidget(useVibeFont_);
    uploaded_ = new QLabel(section);
    uploaded_->setObjectName(QStringLiteral("coverUploadedFont"));
    uploaded_->setProperty("propertiesField", true);
    section->body()->addWidget(uploaded_);
    layout()->addWidget(section);
}

void CoverPropertiesPanel::uploadFontFile(const QString& path)
{
    QFile file(path);
    const QString shown = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFontFileBytes) {
        services_.session.notify(QStringLiteral("Couldn't read the font file %1.").arg(shown), NoticeKind::Error);
        return;
    }
    const QByteArray bytes = file.readAll();
    // Checked before anything is registered or stored: a face is registered once per name
    // for the whole run, so a bad file must not claim the name.
    if (!QRawFont(bytes, 16).isValid()) {
        services_.session.notify(QStringLiteral("%1 is not a font file this app can use.").arg(shown), NoticeKind::Error);
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString type = suffix.isEmpty() ? QStringLiteral("font/ttf") : QStringLiteral("font/") + suffix;
    const QString dataUrl = QStringLiteral("data:%1;base64,").arg(type) + QString::fromLatin1(bytes.toBase64());
    const QString family = uploadedFontFamily(path);
    registerFontFace(family, dataUrl);
    const CustomFont font{family.toStdString(), dataUrl.toStdString()};
    patch([font](CoverFields& cover) { cover.customFont = std::optional<CustomFont>(font); });
}

void CoverPropertiesPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadInstalledFonts();
}

void CoverPropertiesPanel::loadInstalledFonts()
{
    if (fontsRequested_)
        return;
    fontsRequested_ = true;
    auto finish = [this](QStringList names, const QString& emptyMessage) {
        QCollator collator;
        std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        names.erase(std::unique(names.begin(), names.end()), names.end());
        installedFonts_ = names;
        fontsEmptyMessage_ = emptyMessage;
        fontsLoaded_ = true;
        refreshFontList();
        Q_EMIT installedFontsLoadedChanged();
    };
    static const QString noneFound = QStringLiteral("No installed fonts found — type the name above.");
    if (!services_.bus) {
        finish({}, noneFound);
        return;
    }
    QPointer<CoverPropertiesPanel> self(this);
    services_.bus->invoke(QStringLiteral("list_system_fonts")).then(this, [self, finish](const BusResult& result) {
        if (!self)
            return;
        if (result.isError() || !result.json.is_array()) {
            qCWarning(lcCoverPanel) << "font list failed" << result.error;
            finish({}, QStringLiteral("Couldn't read installed fonts — type the name above."));
            return;
        }
        QStringList names;
        for (const Json& name : result.json)
            if (name.is_string())
                names.append(QString::fromStdString(name.get<std::string>()));
        finish(names, noneFound);
    });
}

void CoverPropertiesPanel::refreshFontList()
{
    if (!fontsLoaded_) {
        fontMessage_->setText(QStringLiteral("Loading fonts…"));
        fontMessage_->show();
        fontList_->hide();
        return;
    }
    const QString search = fontSearch_->text().trimmed();
    QStringList shown;
    for (const QString& family : installedFonts_) {
        if (search.isEmpty() || family.contains(search, Qt::CaseInsensitive))
            shown.append(family);
        if (shown.size() == kMaxListedFonts)
            break;
    }
    const SpreadRef spread = services_.session.activeSpread();
    const CoverFields cover = spread ? spread->cover : CoverFields{};
    const std::optional<CustomFont> custom = cover.customFont ? *cover.customFont : std::nullopt;
    const int weight = cover.fontWeight && *cover.fontWeight ? int(**cover.fontWeight) : 400;
    const bool italic = cover.fontItalic.value_or(false);
    // Every cover edit refreshes the panel; the list is only rebuilt when what it shows changed.
    const QString key = QStringList{shown.join(QLatin1Char('\n')), QString::number(weight), QString::number(italic),
                                    custom && custom->data.empty() ? QString::fromStdString(custom->name) : QString()}
                            .join(QChar(0));
    fontMessage_->setText(fontsEmptyMessage_);
    fontMessage_->setVisible(installedFonts_.isEmpty());
    fontList_->setVisible(!installedFonts_.isEmpty());
    if (key == fontListKey_)
        return;
    fontListKey_ = key;
    const QSignalBlocker blocker(fontList_);
    fontList_->clear();
    for (const QString& family : shown) {
        auto* item = new QListWidgetItem(family, fontList_);
        QFont face(family);
        face.setWeight(QFont::Weight(weight));
        face.setItalic(italic);
        item->setFont(face);
        item->setToolTip(family);
        if (custom && custom->data.empty() && QString::fromStdString(custom->name) == family)
            item->setSelected(true);
    }
}

// ---- Cover Text ---------------------------------------------------------------------------------

void CoverPropertiesPanel::buildText()
{
    auto* section = new PropertiesSection(QStringLiteral("coverText"), QStringLiteral("Cover Text"), this);
    auto addText = [this, section](const QString& name, const QString& label, const QString& placeholder,
                                   std::optional<std::string> CoverFields::*field) {
        auto* edit = new QLineEdit(section);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        section->body()->addWidget(makeFieldLabel(name + QStringLiteral("Label"), label, edit, section));
        section->body()->addWidget(edit);
        // The cover follows the typing; leaving the field makes it one step.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& typed) {
            const std::string text = typed.toStdString();
            services_.session.previewCover([field, &text](CoverFields& cover) { cover.*field = text; });
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            edit->setModified(false); // from now on the cover's value shows again
            services_.session.endPreview();
        });
        return edit;
    };
    title_ = addText(QStringLiteral("coverTitle"), QStringLiteral("Title (front)"), QStringLiteral("e.g. Emma & James"),
                     &CoverFields::title);
    eventName_ = addText(QStringLiteral("coverEventName"), QStringLiteral("Event name (optional)"),
                         QStringLiteral("e.g. Wedding Celebration"), &CoverFields::eventName);
    date_ = addText(QStringLiteral("coverDate"), QStringLiteral("Date (optional)"), QStringLiteral("e.g. June 12, 2026"),
                    &CoverFields::date);

    auto* sizeBox = fieldBox(section, QStringLiteral("coverTitleSizeField"));
    addSlider(sizeBox, QStringLiteral("coverTitleSize"), 0.2, 2, 0.05,
              [](double v) { return QStringLiteral("Title size (%1%)").arg(percent(v)); },
              [](const CoverFields& c) { return c.titleScaleOr(); }, [](CoverFields& c, double v) { c.titleScale = v; });
    section->body()->addWidget(sizeBox);

    auto* alignRow = fieldRow(section, QStringLiteral("coverAlignmentRow"));
    section->body()->addWidget(makeFieldLabel(QStringLiteral("coverAlignmentLabel"), QStringLiteral("Alignment"), alignRow, section));
    for (const char* align : {"left", "center", "right"}) {
        const QString key = QString::fromLatin1(align);
        auto* button = addChoice(alignRow, QStringLiteral("coverAlign") + capitalised(key), capitalised(key));
        button->setProperty("coverValue", key);
        connect(button, &QPushButton::clicked, this,
                [this, key] { patch([key](CoverFields& cover) { cover.textAlign = key.toStdString(); }); });
        alignButtons_.append(button);
    }
    section->body()->addWidget(alignRow);

    auto* positionRow = fieldRow(section, QStringLiteral("coverPositionRow"));
    section->body()->addWidget(makeFieldLabel(QStringLiteral("coverPositionLabel"), QStringLiteral("Position (or drag on the cover)"),
                                              positionRow, section));
    for (const char* where : {"top", "middle", "bottom"}) {
        const QString key = QString::fromLatin1(where);
        auto* button = new QPushButton(capitalised(key), positionRow);
        button->setObjectName(QStringLiteral("coverPosition") + capitalised(key));
        button->setAccessibleName(capitalised(key));
        positionRow->layout()->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, key] {
            const auto& settings = services_.session.settings();
            if (!settings)
                return;
            const AlbumSettings album = *settings;
            patch([album, key](CoverFields& cover) {
                const TitlePositions places = titlePositions(coverGeometry(album, cover));
                cover.textPos = key == QLatin1String("top") ? places.top : key == QLatin1String("middle") ? places.middle : places.bottom;
            });
        });
    }
    section->body()->addWidget(positionRow);

    auto* colourRow = fieldRow(section, QStringLiteral("coverTextColourRow"));
    textColour_ = new ColourButton(services_, colourRow);
    textColour_->setObjectName(QStringLiteral("coverTextColour"));
    textColour_->setToolTip(QStringLiteral("Text colour"));
    auto* colourLabel = makeFieldLabel(QStringLiteral("coverTextColourLabel"), QStringLiteral("Text colour"), textColour_, colourRow);
    colourRow->layout()->addWidget(colourLabel);
    static_cast<QHBoxLayout*>(colourRow->layout())->addStretch(1);
    colourRow->layout()->addWidget(textColour_);
    connectColour(textColour_, [](CoverFields& cover, const std::string& colour) { cover.textColor = std::optional<std::string>(colour); });
    section->body()->addWidget(colourRow);

    auto* shadowRow = fieldRow(section, QStringLiteral("coverShadowRow"));
    shadow_ = new QPushButton(shadowRow);
    shadow_->setObjectName(QStringLiteral("coverShadowToggle"));
    shadow_->setCheckable(true);
    shadow_->setProperty("coverChoice", true);
    auto* shadowLabel = makeFieldLabel(QStringLiteral("coverShadowLabel"), QStringLiteral("Text shadow"), shadow_, shadowRow);
    shadowRow->layout()->addWidget(shadowLabel);
    static_cast<QHBoxLayout*>(shadowRow->layout())->addStretch(1);
    shadowRow->layout()->addWidget(shadow_);
    connect(shadow_, &QPushButton::clicked, this, [this] {
        const SpreadRef spread = services_.session.activeSpread();
        const bool wasOff = spread && spread->cover.shadowEnabled == false;
        patch([wasOff](CoverFields& cover) { cover.shadowEnabled = wasOff; });
    });
    section->body()->addWidget(shadowRow);

    shadowFields_ = fieldBox(section, QStringLiteral("coverShadowFields"));
    auto* shadowColourRow = fieldRow(shadowFields_, QStringLiteral("coverShadowColourRow"));
    shadowColour_ = new ColourButton(services_, shadowColourRow);
    shadowColour_->setObjectName(QStringLiteral("coverShadowColour"));
    shadowColour_->setToolTip(QStringLiteral("Shadow colour"));
    shadowColourRow->layout()->addWidget(
        makeFieldLabel(QStringLiteral("coverShadowColourLabel"), QStringLiteral("Shadow colour"), shadowColour_, shadowColourRow));
    static_cast<QHBoxLayout*>(shadowColourRow->layout())->addStretch(1);
    shadowColourRow->layout()->addWidget(shadowColour_);
    connectColour(shadowColour_, [](CoverFields& cover, const std::string& colour) { cover.shadowColor = colour; });
    column(shadowFields_)->addWidget(shadowColourRow);
    addSlider(shadowFields_, QStringLiteral("coverShadowOpacity"), 0, 1, 0.05,
              [](double v) { return QStringLiteral("Shadow opacity (%1%)").arg(percent(v)); },
              [](const CoverFields& c) { return c.shadowOpacityOr(); }, [](CoverFields& c, double v) { c.shadowOpacity = v; });
    addSlider(shadowFields_, QStringLiteral("coverShadowSoftness"), 0, 0.4, 0.01,
              [](double v) { return QStringLiteral("Softness (%1)").arg(percent(v)); },
              [](const CoverFields& c) { return c.shadowBlurOr(); }, [](CoverFields& c, double v) { c.shadowBlur = v; });
    addSlider(shadowFields_, QStringLiteral("coverShadowOffsetX"), -0.25, 0.25, 0.01,
              [](double v) { return QStringLiteral("Offset X (%1)").arg(percent(v)); },
              [](const CoverFields& c) { return c.shadowX.value_or(0.0); }, [](CoverFields& c, double v) { c.shadowX = v; });
    addSlider(shadowFields_, QStringLiteral("coverShadowOffsetY"), -0.25, 0.25, 0.01,
              [](double v) { return QStringLiteral("Offset Y (%1)").arg(percent(v)); },
              [](const CoverFields& c) { return c.shadowY.value_or(0.0); }, [](CoverFields& c, double v) { c.shadowY = v; });
    section->body()->addWidget(shadowFields_);
    layout()->addWidget(section);
}

// ---- Logo (back) --------------------------------------------------------------------------------

void CoverPropertiesPanel::buildLogo()
{
    auto* section = new PropertiesSection(QStringLiteral("coverLogo"), QStringLiteral("Logo (back)"), this);
    logoButton_ = new QPushButton(QStringLiteral("Add logo"), section);
    logoButton_->setObjectName(QStringLiteral("coverLogoButton"));
    logoButton_->setToolTip(QStringLiteral("The selected pool photo, or a file you choose"));
    connect(logoButton_, &QPushButton::clicked, this, &CoverPropertiesPanel::addLogo);
    section->body()->addWidget(logoButton_);
    logoFields_ = fieldBox(section, QStringLiteral("coverLogoFields"));
    addSlider(logoFields_, QStringLiteral("coverLogoSize"), 0.3, 4, 0.05,
              [](double v) { return QStringLiteral("Logo size (%1%)").arg(percent(v)); },
              [](const CoverFields& c) { return c.logoScaleOr(); }, [](CoverFields& c, double v) { c.logoScale = v; });
    removeLogo_ = new QPushButton(QStringLiteral("Remove logo"), logoFields_);
    removeLogo_->setObjectName(QStringLiteral("coverRemoveLogo"));
    removeLogo_->setAccessibleName(QStringLiteral("Remove logo"));
    connect(removeLogo_, &QPushButton::clicked, this, [this] { services_.session.clearCoverLogo(); });
    column(logoFields_)->addWidget(removeLogo_);
    section->body()->addWidget(logoFields_);
    layout()->addWidget(section);
}

void CoverPropertiesPanel::addLogo()
{
    DesignerSession& session = services_.session;
    if (!session.poolSelection().isEmpty()) {
        session.setCoverLogo(session.poolSelection().first());
        return;
    }
    if (!services_.bus || !services_.photos)
        return;
    QPointer<CoverPropertiesPanel> self(this);
    services_.bus->invoke(QStringLiteral("pick_photos")).then(this, [self](const BusResult& answer) {
        if (!self)
            return;
        if (answer.isError()) {
            qCWarning(lcCoverPanel) << "Logo import failed" << answer.error;
            return;
        }
        const QList<PickedFile> files = pickedFilesFrom(answer.json);
        if (files.isEmpty() || files.front().path.isEmpty())
            return;
        const std::string path = files.front().path.toStdString();
        self->services_.photos->imports().importPicked({files.front()}).then(self, [self, path] {
            if (!self)
                return;
            // The imported photo (or the one already in the pool from that file) becomes the logo.
            for (const PhotoRef& photo : self->services_.session.photos())
                if (photo && photo->path == path) {
                    self->services_.session.setCoverLogo(photo);
                    return;
                }
            qCWarning(lcCoverPanel) << "Logo import failed";
        });
    });
}

// ---- Back Page and Spine ------------------------------------------------------------------------

void CoverPropertiesPanel::buildBack()
{
    auto* section = new PropertiesSection(QStringLiteral("coverBack"), QStringLiteral("Back Page"), this);
    auto* fillRow = fieldRow(section, QStringLiteral("coverBackFillRow"));
    section->body()->addWidget(makeFieldLabel(QStringLiteral("coverBackFillLabel"), QStringLiteral("Fill"), fillRow, section));
    backPhoto_ = addChoice(fillRow, QStringLiteral("coverBackPhoto"), QStringLiteral("Photo"));
    backSolid_ = addChoice(fillRow, QStringLiteral("coverBackSolid"), QStringLiteral("Solid colour"));
    connect(backPhoto_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.backMode = "photo"; }); });
    connect(backSolid_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.backMode = "color"; }); });
    section->body()->addWidget(fillRow);

    backColourField_ = fieldRow(section, QStringLiteral("coverBackColourRow"));
    backColour_ = new ColourButton(services_, backColourField_);
    backColour_->setObjectName(QStringLiteral("coverBackColour"));
    backColour_->setToolTip(QStringLiteral("Back colour"));
    backColourField_->layout()->addWidget(
        makeFieldLabel(QStringLiteral("coverBackColourLabel"), QStringLiteral("Back colour"), backColour_, backColourField_));
    static_cast<QHBoxLayout*>(backColourField_->layout())->addStretch(1);
    backColourField_->layout()->addWidget(backColour_);
    connectColour(backColour_, [](CoverFields& c, const std::string& colour) { c.backColor = colour; });
    section->body()->addWidget(backColourField_);

    auto* grainBox = fieldBox(section, QStringLiteral("coverGrainField"));
    addSlider(grainBox, QStringLiteral("coverGrain"), 0, 0.6, 0.02,
              [](double v) { return QStringLiteral("Grain (%1%)").arg(percent(v)); },
              [](const CoverFields& c) { return c.grainOr(); }, [](CoverFields& c, double v) { c.grain = v; });
    section->body()->addWidget(grainBox);
    grainSizeField_ = fieldBox(section, QStringLiteral("coverGrainSizeField"));
    addSlider(grainSizeField_, QStringLiteral("coverGrainSize"), 0.3, 2, 0.05,
              [](double v) { return QStringLiteral("Grain size (%1)").arg(v, 0, 'f', 2); },
              [](const CoverFields& c) { return c.grainScaleOr(); }, [](CoverFields& c, double v) { c.grainScale = v; });
    section->body()->addWidget(grainSizeField_);
    layout()->addWidget(section);
}

void CoverPropertiesPanel::buildSpine()
{
    auto* section = new PropertiesSection(QStringLiteral("coverSpine"), QStringLiteral("Spine"), this);
    auto* fillRow = fieldRow(section, QStringLiteral("coverSpineFillRow"));
    section->body()->addWidget(makeFieldLabel(QStringLiteral("coverSpineFillLabel"), QStringLiteral("Spine fill"), fillRow, section));
    spineFront_ = addChoice(fillRow, QStringLiteral("coverSpineFront"), QStringLiteral("Match front"));
    spineCustom_ = addChoice(fillRow, QStringLiteral("coverSpineCustom"), QStringLiteral("Custom colour"));
    connect(spineFront_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.spineMode = "front"; }); });
    connect(spineCustom_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.spineMode = "color"; }); });
    section->body()->addWidget(fillRow);

    spineColourField_ = fieldRow(section, QStringLiteral("coverSpineColourRow"));
    spineColour_ = new ColourButton(services_, spineColourField_);
    spineColour_->setObjectName(QStringLiteral("coverSpineColour"));
    spineColour_->setToolTip(QStringLiteral("Spine colour"));
    spineColourField_->layout()->addWidget(
        makeFieldLabel(QStringLiteral("coverSpineColourLabel"), QStringLiteral("Spine colour"), spineColour_, spineColourField_));
    static_cast<QHBoxLayout*>(spineColourField_->layout())->addStretch(1);
    spineColourField_->layout()->addWidget(spineColour_);
    connectColour(spineColour_, [](CoverFields& c, const std::string& colour) { c.spineColor = colour; });
    section->body()->addWidget(spineColourField_);

    auto* widthBox = fieldBox(section, QStringLiteral("coverSpineWidthField"));
    addSlider(widthBox, QStringLiteral("coverSpineWidth"), 0.25, 3, 0.05,
              [](double v) { return QStringLiteral("Spine width (%1\")").arg(v, 0, 'f', 2); },
              [](const CoverFields& c) { return c.spineWidthOr(); }, [](CoverFields& c, double v) { c.spineWidth = v; });
    section->body()->addWidget(widthBox);
    layout()->addWidget(section);
}

// ---- Following the session ----------------------------------------------------------------------

void CoverPropertiesPanel::refresh()
{
    const SpreadRef spread = services_.session.activeSpread();
    if (!spread || !spread->isCover())
        return;
    const CoverFields& cover = spread->cover;
    const auto& settings = services_.session.settings();
    const QString active = settings && settings->activeVibe && *settings->activeVibe
                               ? QString::fromStdString(**settings->activeVibe)
                               : QString();
    for (QPushButton* card : themeCards_)
        static_cast<ThemeCard*>(card)->setActive(card->accessibleName() == active);
    clearVibe_->setVisible(!active.isEmpty());

    const std::optional<CustomFont> custom = cover.customFont ? *cover.customFont : std::nullopt;
    const int vibe = cover.vibeIndex(int(kVibeCount));
    for (int i = 0; i < vibeButtons_.size(); ++i)
        vibeButtons_[i]->setChecked(!custom && i == vibe);
    const int weight = cover.fontWeight && *cover.fontWeight ? int(**cover.fontWeight) : 0;
    weight_->setCurrentIndex(std::max(0, weight_->findData(weight)));
    italic_->setChecked(cover.fontItalic.value_or(false));
    useVibeFont_->setVisible(custom.has_value());
    uploaded_->setVisible(custom && !custom->data.empty());
    if (custom)
        uploaded_->setText(QStringLiteral("Uploaded: ") + QString::fromStdString(custom->name));
    refreshFontList();

    for (auto [edit, value] : {std::pair{title_, cover.title}, std::pair{eventName_, cover.eventName}, std::pair{date_, cover.date}})
        if (!edit->hasFocus() || !edit->isModified())
            edit->setText(QString::fromStdString(value.value_or(std::string())));
    const QString align = QString::fromStdString(cover.textAlignOr());
    for (QPushButton* button : alignButtons_)
        button->setChecked(button->property("coverValue").toString() == align);
    textColour_->setValue(cover.textColor && *cover.textColor ? QString::fromStdString(**cover.textColor)
                                                              : qs(vibeOf(cover).color));
    const bool shadowOn = cover.shadowOn();
    shadow_->setText(shadowOn ? QStringLiteral("On") : QStringLiteral("Off"));
    shadow_->setAccessibleName(QStringLiteral("Text shadow"));
    shadow_->setChecked(shadowOn);
    shadowFields_->setVisible(shadowOn);
    shadowColour_->setValue(QString::fromStdString(cover.shadowColorOr()));

    const bool hasLogo = cover.logo != nullptr;
    logoButton_->setText(hasLogo ? QStringLiteral("Replace logo") : QStringLiteral("Add logo"));
    logoButton_->setAccessibleName(logoButton_->text());
    logoFields_->setVisible(hasLogo);

    const bool backSolid = cover.backModeOr() == "color";
    backPhoto_->setChecked(!backSolid);
    backSolid_->setChecked(backSolid);
    backColourField_->setVisible(backSolid);
    backColour_->setValue(QString::fromStdString(cover.backColorOr()));
    grainSizeField_->setVisible(cover.grainOr() > 0);

    const bool spineCustom = cover.spineModeOr() == "color";
    spineFront_->setChecked(!spineCustom);
    spineCustom_->setChecked(spineCustom);
    spineColourField_->setVisible(spineCustom);
    spineColour_->setValue(QString::fromStdString(cover.spineColorOr()));

    for (Slider* slider : sliders_) {
        if (slider->slider->isDragging())
            continue;
        const double value = slider->read(cover);
        slider->slider->showValue(slider->positionOf(value));
        const QString text = slider->caption(value);
        slider->label->setText(text);
        slider->slider->setAccessibleName(text);
    }
}

void CoverPropertiesPanel::applyTheme()
{
    const ThemeName name = services_.session.theme();
    for (QPushButton* card : themeCards_)
        static_cast<ThemeCard*>(card)->setDotColour(theme::color(name, PaletteRole::Accent),
                                                    theme::color(name, PaletteRole::Accent));
}

} // namespace quillory
