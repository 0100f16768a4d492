#pragma once

#include <QWidget>

// A text label: one line of text drawn with its font over whatever lies
// beneath, nothing else painted. Its width follows the caption; its height is
// fixed. Mouse events over it stop here and do nothing.
class RowLabel : public QWidget {
    Q_OBJECT

public:
    explicit RowLabel(QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AutoSize();

    QString caption_;
};
