#pragma once
// The print check as a list: a status line ("Checking the album…", "Ready to print…", or how
// many errors and warnings), then one line per finding with its severity's icon. A click on a
// line reports the finding so that its spread can be opened. The export dialog and "Check
// album" show it alike; children are named after the panel ("…Icon", "…Status", "…List").

#include "output/Preflight.h"
#include "session/ThemeName.h"

#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;

namespace quillory {

class PreflightPanel : public QWidget {
    Q_OBJECT
public:
    PreflightPanel(const QString& objectName, const QString& heading, QWidget* parent = nullptr);

    void showChecking();
    void showFindings(std::vector<PreflightFinding> findings, ThemeName theme);
    const std::vector<PreflightFinding>& findings() const { return findings_; }
    QString statusText() const;

Q_SIGNALS:
    void findingOpened(const quillory::PreflightFinding& finding);

private:
    QLabel* icon_;
    QLabel* status_;
    QListWidget* list_;
    std::vector<PreflightFinding> findings_;
};

} // namespace quillory
