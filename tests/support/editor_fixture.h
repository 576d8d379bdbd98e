// A started application with an editor window opened from the selector pane.
#pragma once

#include "editor/advanced_frame.h"
#include "editor/model_form.h"
#include "gui_test.h"
#include "shell/fractal_window.h"
#include "shell/selector_pane.h"
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class EditorTest : public StartedApp {
protected:
    // Selects the kind in the pane (none for an empty label) and presses "Advanced".
    AdvancedFrame* OpenEditor(const char* treeLabel) {
        lijevo& pane = Pane();
        if (*treeLabel != '\0') {
            Select(treeLabel);
        }
        const auto before = mainFrame->Workspace()->subWindowList();
        QTest::mouseClick(pane.Controls().buttonAdvanced, Qt::LeftButton);
        for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
            if (!before.contains(child)) {
                return qobject_cast<AdvancedFrame*>(child);
            }
        }
        return nullptr;
    }

    // Saves the editor as `path`, closes it and opens the file again: the editor it opens as,
    // or null.
    AdvancedFrame* SaveCloseAndReopen(AdvancedFrame* editor, const QString& path) {
        mainFrame->Workspace()->setActiveSubWindow(editor);
        if (!mainFrame->SaveActiveDocumentAs(path)) {
            return nullptr;
        }
        editor->close();
        Settle();
        return qobject_cast<AdvancedFrame*>(mainFrame->OpenDocumentFile(path));
    }

public:
    static QStringList Rows(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
        }
        return rows;
    }

protected:
    static QStringList Rows(const QComboBox* combo) {
        QStringList rows;
        for (int i = 0; i < combo->count(); ++i) {
            rows << combo->itemText(i);
        }
        return rows;
    }

    // Answers the next message box that asks a question with the button, and keeps its text.
    static void AnswerNextQuestion(QMessageBox::StandardButton button, QString* text = nullptr) {
        QTimer::singleShot(0, [button, text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (text != nullptr) {
                    *text = box->text();
                }
                if (QAbstractButton* answer = box->button(button)) {
                    answer->click();
                }
            }
        });
    }

public:
    // Clicks row i of a list, as a user selecting it.
    static void ClickRow(QListWidget* list, int row) {
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
};
