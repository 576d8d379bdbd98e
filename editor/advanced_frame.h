// The editor window's frame: it holds everything the editor edits.
#pragma once

#include "mdi_child.h"

#include "geometry.h"

#include <string>

class Advaced;

class AdvancedFrame : public MdiChildFrame {
    Q_OBJECT
public:
    explicit AdvancedFrame(QWidget* parent = nullptr);

    // The kind the editor edits, with the preview line the kind starts from.
    void SetKind(const std::string& key);

    std::string typeKey;
    int resetModel = 1;
    float previewStartX = 0.0f;
    float previewEndX = 100.0f;
    float lineStartX = 0.0f;
    float lineStartY = 0.0f;
    float lineEndX = 0.0f;
    float lineEndY = 0.0f;
    PointList editPoints;
    FlagList editFlags;
    int selectedPoint = 0;

    Advaced* Form() const;

    std::optional<FractalDocument> DocumentContent() const override;
    // Takes the model and the line of a document into the editor.
    void LoadDocument(const FractalDocument& document);

protected:
    // An editor with unsaved edits asks whether to save them before it closes.
    void closeEvent(QCloseEvent* event) override;
    void ModifiedChanged() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    // "Advanced fractal options (KEY)", marked with " *" while there are unsaved edits.
    QString Title() const;
};

// Makes an editor window's frame with its form inside.
AdvancedFrame* MakeAdvancedFrame();
