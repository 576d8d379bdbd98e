// The editor's form: the model's points and flags, sliders, the line and the previews.
#pragma once

#include <QWidget>

class AdvancedFrame;

class Advaced : public QWidget {
    Q_OBJECT
public:
    explicit Advaced(QWidget* parent = nullptr);
    ~Advaced() override;

    AdvancedFrame* GetParentFrame() const;
};
