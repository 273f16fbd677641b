#pragma once

#include <QWidget>

// The wizard pages' picture: a computer joined by a cable to a controller,
// drawn rather than loaded, so it is sharp at any scale.
class WizardPicture : public QWidget {
public:
    explicit WizardPicture(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 160;
};
