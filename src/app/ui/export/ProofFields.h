#pragma once
// The export dialog's fields for the proof destination: "Online album" with "Create new" (a
// name for the new online album) or "Replace existing" (a choice among the listed albums),
// the notes, and, while the service's addresses are not set, what to set instead.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory {

class AlbumExport;
class OnlineProof;

class ProofFields : public QWidget {
    Q_OBJECT
public:
    ProofFields(AlbumExport& exporter, OnlineProof& proof, QWidget* parent = nullptr);

    // "Upload Proof" may be pressed: the service is set, nothing loads, and the chosen mode
    // has a name or an album.
    bool canUpload() const;
    void refresh();

Q_SIGNALS:
    void uploadabilityChanged();

private:
    AlbumExport& exporter_;
    OnlineProof& proof_;
    QLabel* setup_;
    QWidget* fields_;
    QPushButton* createNew_;
    QPushButton* replaceExisting_;
    QLineEdit* name_;
    QWidget* existing_;
    QComboBox* albums_;
};

} // namespace quillory
