#pragma once
// The application object. Its own behaviour: an operating-system file-open
// event becomes the file to open (settings object's arquivoAbrir) and an
// entry of the queue of URLs to open.

#include <QApplication>
#include <QUrl>

class CAplicacao3d : public QApplication {
    Q_OBJECT
public:
    CAplicacao3d(int& argc, char** argv);
    ~CAplicacao3d() override;

    /// Appends the URL's encoded text to the dynamic property
    /// "quz.loader.pendingOpenUrls" of the application object, when the
    /// application exists and the URL is valid and not empty (the queue of
    /// web/FilaAbrirUrls.h).
    static void filaAbrirUrls(const QUrl& url);

protected:
    bool event(QEvent* e) override;
};
