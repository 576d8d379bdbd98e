// Makes a form with fixed places fit its texts in the font in use: every label as large as its
// text needs, a control that such a label now runs into moved right of it, every frame around
// the controls it holds, and the form as large as everything on it.
#pragma once

class QWidget;

void FitFormTexts(QWidget& form);
