/*
 * Builds three labelled sliders and two buttons and ties them to the designer session in both
 * directions. The margin and gap sliders go out as a start, change and end sequence, the corner
 * slider as a plain settings change. The session's settingsChanged and albumOpenChanged signals
 * come back into refresh(), which rewrites the labels and moves the sliders without sending the
 * values out again. Sliders hold whole numbers while the settings are doubles, so the labels take
 * their text from the settings and not from the sliders.
 */
#include "ui/properties/GlobalSettingsSection.h"

#include "document/RandomIds.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/properties/LiveEditSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace quillory {

namespace {

// Both places are filled by one arg() call, so a percent sign in the name would not be taken for
// another place. The value is not rounded here, unlike in sliderValue().
QString pixelsLabel(const char* name, double value)
{
    return QStringLiteral("%1 (%2px)").arg(QLatin1String(name), QString::fromStdString(shortestDecimal(value)));
}

// Halves round away from zero: 2.5 gives 3 and 2.4 gives 2. The slider's own range limits the
// result later, so a stored margin of 30 puts the handle at 25 while the label still tells the
// stored value.
int sliderValue(double value)
{
    return int(std::lround(value));
}

} // namespace

QString GlobalSettingsSection::marginLabel(double margin)
{
    return pixelsLabel("Page Margin", margin);
}
QString GlobalSettingsSection::gapLabel(double gap)
{
    return pixelsLabel("Gap Spacing", gap);
}
QString GlobalSettingsSection::cornerLabel(double radius)
{
    return pixelsLabel("Photo Corners", radius);
}

GlobalSettingsSection::GlobalSettingsSection(ScreenServices& services, QWidget* parent)
    : PropertiesSection(QStringLiteral("globalSettings"), QStringLiteral("Global Settings"), parent)
    , services_(services)
{
    // Each slider is made before its label because makeFieldLabel() takes it as an argument. The
    // label texts start empty and are filled by refresh() once there are settings.
    margin_ = addSlider(QStringLiteral("pageMargin"), kMaxMargin);
    marginLabel_ = makeFieldLabel(QStringLiteral("pageMarginLabel"), QString(), margin_, this);
    gap_ = addSlider(QStringLiteral("gapSpacing"), kMaxGap);
    gapLabel_ = makeFieldLabel(QStringLiteral("gapSpacingLabel"), QString(), gap_, this);

    evenOut_ = new QPushButton(QStringLiteral("Even Out Gaps"), this);
    evenOut_->setObjectName(QStringLiteral("evenOutGaps"));
    evenOut_->setAccessibleName(QStringLiteral("Even Out Gaps"));
    const QString evenOutTitle =
        QStringLiteral("Keep the current layout and reset its outer margins and gaps to the selected spacing");
    evenOut_->setToolTip(evenOutTitle);
    evenOut_->setAccessibleDescription(evenOutTitle);
    evenOut_->setCursor(Qt::PointingHandCursor);

    applyAll_ = new QPushButton(QStringLiteral("Apply to all spreads"), this);
    applyAll_->setObjectName(QStringLiteral("applySpacingToAll"));
    applyAll_->setAccessibleName(QStringLiteral("Apply to all spreads"));
    const QString applyAllTitle =
        QStringLiteral("Keep every spread's layout and set its margins and gaps to the selected spacing");
    applyAll_->setToolTip(applyAllTitle);
    applyAll_->setAccessibleDescription(applyAllTitle);
    applyAll_->setCursor(Qt::PointingHandCursor);

    corners_ = addSlider(QStringLiteral("photoCorners"), kMaxCornerRadius);
    cornerLabel_ = makeFieldLabel(QStringLiteral("photoCornersLabel"), QString(), corners_, this);

    const auto addField = [this](QLabel* label, QWidget* control) {
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(label);
        field->addWidget(control);
        body()->addLayout(field);
    };
    addField(marginLabel_, margin_);
    addField(gapLabel_, gap_);
    auto* spacingButtons = new QHBoxLayout;
    spacingButtons->setSpacing(8);
    spacingButtons->addWidget(evenOut_, 1);
    spacingButtons->addWidget(applyAll_, 1);
    body()->addLayout(spacingButtons);
    addField(cornerLabel_, corners_);

    // The lambdas below capture this reference by reference, which holds after the constructor
    // returns because it names the session itself and not a local object.
    DesignerSession& session = services_.session;
    // The margin and the gap: the live-edit protocol of the session.
    for (LiveEditSlider* slider : {margin_, gap_}) {
        // Copied into the patch lambda, so each slider's connections keep their own target after
        // the loop.
        const bool isMargin = slider == margin_;
        // Sets one field and leaves the other as SpacingPatch starts it: the margin slider at 12
        // sends a margin of 12.0 and no gap of its own.
        const auto patch = [isMargin](int value) {
            SpacingPatch change;
            (isMargin ? change.margin : change.gap) = double(value);
            return change;
        };
        connect(slider, &LiveEditSlider::dragStarted, &session, &DesignerSession::spacingDragStart);
        connect(slider, &LiveEditSlider::dragChanged, &session, [&session, patch](int v) { session.spacingChange(patch(v)); });
        // A step makes the same call as a drag change; what sets them apart is that a step has no
        // start and end calls around it.
        connect(slider, &LiveEditSlider::stepped, &session, [&session, patch](int v) { session.spacingChange(patch(v)); });
        connect(slider, &LiveEditSlider::dragEnded, &session, &DesignerSession::spacingDragEnd);
    }
    connect(evenOut_, &QPushButton::clicked, &session, &DesignerSession::evenOutGaps);
    connect(applyAll_, &QPushButton::clicked, &session, &DesignerSession::applySpacingToAllSpreads);
    // The corner radius needs no start or end of a drag: each new value is written to the settings
    // at once, so drag changes and steps share this lambda.
    const auto setCorners = [&session](int value) {
        session.changeSettings([value](AlbumSettings& settings) { settings.cornerRadius = double(value); });
    };
    connect(corners_, &LiveEditSlider::dragChanged, &session, setCorners);
    connect(corners_, &LiveEditSlider::stepped, &session, setCorners);

    connect(&session, &DesignerSession::settingsChanged, this, &GlobalSettingsSection::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &GlobalSettingsSection::refresh);
    refresh();
}

LiveEditSlider* GlobalSettingsSection::addSlider(const QString& name, int maximum)
{
    auto* slider = new LiveEditSlider(this);
    slider->setObjectName(name);
    slider->setRange(0, maximum);
    return slider;
}

void GlobalSettingsSection::refresh()
{
    const std::optional<AlbumSettings>& settings = services_.session.settings();
    // Without settings the labels and sliders keep what they showed last.
    if (!settings)
        return;
    marginLabel_->setText(marginLabel(settings->margin));
    gapLabel_->setText(gapLabel(settings->gap));
    cornerLabel_->setText(cornerLabel(settings->cornerRadiusOr()));
    // The accessible names and tooltips repeat the label texts, value included, so this has to
    // come after the labels are set.
    const std::pair<QLabel*, LiveEditSlider*> fields[] = {{marginLabel_, margin_}, {gapLabel_, gap_}, {cornerLabel_, corners_}};
    for (const auto& [label, slider] : fields) {
        slider->setAccessibleName(label->text());
        slider->setToolTip(label->text());
    }
    // A value the user is dragging is already shown; the others follow the album.
    if (!margin_->isDragging())
        margin_->showValue(sliderValue(settings->margin));
    if (!gap_->isDragging())
        gap_->showValue(sliderValue(settings->gap));
    if (!corners_->isDragging())
        corners_->showValue(sliderValue(settings->cornerRadiusOr()));
}

} // namespace quillory
