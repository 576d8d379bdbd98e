// What child windows need of the main window.
#pragma once

#include <QMainWindow>
#include <string>

class DocTemplate;
struct FractalDocument;
class QMdiArea;
class QPrinter;

class MdiFrameWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // The template that makes fractal windows.
    virtual DocTemplate* FractalTemplate() const = 0;
    // Opens a model editor for the kind with its default model.
    virtual void OpenEditor(const std::string& typeKey) = 0;
    // Opens the window or editor a document describes (a gallery figure's).
    virtual void OpenFigure(const FractalDocument& document) = 0;
    // The workspace that holds the child windows.
    virtual QMdiArea* Workspace() const = 0;
    // The part of the workspace right of the pinned selector pane, where child windows are
    // maximised and minimised.
    virtual QRect ChildArea() const = 0;
    // Lines the minimised child windows up along the bottom of the child area.
    virtual void OnWindowArrange() = 0;
    // Saves the child window's document to its file, asking for a file when it has none;
    // false when it was not saved.
    virtual bool SaveChild(class MdiChildFrame& child) = 0;
    // The printer set up through File > Print Setup, shared by every print.
    virtual QPrinter& Printer() = 0;
    // A child window's state has changed: its recovery file is brought up to date soon.
    virtual void ChildEdited() {}
};
