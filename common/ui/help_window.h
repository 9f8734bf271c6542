// The help window of Brakmoor and Pennwyl: the help pages (our own HTML) in a text browser of
// the program's own, so that help shows on every desktop, with or without a web browser. A link
// to another page of the help opens in the window; a link to anything else (a web address, mail)
// goes to the desktop.
#pragma once

#include <QUrl>
#include <QWidget>
#include <string>

#include "common/services.h"

class QPushButton;
class QTextBrowser;

namespace vb {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    HelpWindow(DesktopService& desktop, QWidget* owner);

    // Shows the page (a local HTML file) and brings the window to the front.
    void showPage(const std::string& page);

    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* contentsButton() const { return contents_; }

  private:
    void follow(const QUrl& link);

    DesktopService& desktop_;
    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
    QUrl home_;  // the page first shown: 目次
};

// Whether a help page is one the help window shows (an HTML file); another help file (a
// compiled help file the user put in the program folder) is for the desktop.
bool isHelpPage(const std::string& page);

// The help of `owner`'s program: the HTML pages in the owner's one help window (made the first
// time), any other help file through the desktop.
void showHelp(const std::string& page, DesktopService& desktop, QWidget* owner);

}  // namespace vb
