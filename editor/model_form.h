// The editor's form: the model's points and keep/cut flags as rows, sliders that move the
// selected point, the initial line, "Preview New", and the previews.
#pragma once

#include "geometry.h"

#include <QWidget>
#include <memory>

class AdvancedFrame;
class CDC;
struct EditorKind;
namespace Ui {
class ModelForm;
}

class Advaced : public QWidget {
    Q_OBJECT
public:
    explicit Advaced(QWidget* parent = nullptr);
    ~Advaced() override;

    AdvancedFrame* GetParentFrame() const;
    Ui::ModelForm& Controls() const { return *ui; }

    // Rebuilds the rows from the model (loading the kind's default while the model is reset).
    void FillForm();
    void FillModelControls(const EditorKind& kind);
    void SetDefaultLine();
    void SyncSliders();

    // Handlers of the form's controls.
    void OnSelchangePointCombo();
    void OnSelchangePointList();
    void OnSelchangePolygonList();
    void OnSliderMoved();
    class CChildFrame* OnPreviewNew();

    // The initial line as typed in the form, and a line put into its edits.
    Line TypedLine() const;
    void ShowLine(const Line& line);

    // The previews, onto a device context for this form.
    void OnDraw(CDC* pDC);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectPoint(int index);
    // Rebuilds the rows and repaints the form at once, after an edit.
    void Refresh();

    std::unique_ptr<Ui::ModelForm> ui;
    bool filled = false;
};
