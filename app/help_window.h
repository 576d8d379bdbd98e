// Help > Torvelin Help: a quick start, every key and mouse action of the fractal window and the
// editor, the generators' states and where files are kept, in Qt's text browser.
#pragma once

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The browser, for the tests.
    QTextBrowser* Browser() const { return browser; }

private:
    QTextBrowser* browser;
};
