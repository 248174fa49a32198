#pragma once
// The failure of an import route or of a host request made by the image pipeline.

#include <QException>
#include <QString>

namespace quillory {

class PipelineError : public QException {
public:
    explicit PipelineError(QString message)
        : message_(std::move(message))
    {
    }
    void raise() const override { throw *this; }
    PipelineError* clone() const override { return new PipelineError(*this); }
    const char* what() const noexcept override { return "image pipeline error"; }
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace quillory
