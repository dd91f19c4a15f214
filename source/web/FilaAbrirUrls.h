#pragma once
// The queue of URLs to open, kept on the application object so that the
// loader can take them once the main window is ready.

#include <QUrl>

namespace ozra::web {

/// Appends the URL's encoded text to the dynamic property
/// "quz.loader.pendingOpenUrls" of the application object, when the
/// application exists and the URL is valid and not empty.
void filaAbrirUrls(const QUrl& url);

}  // namespace ozra::web
