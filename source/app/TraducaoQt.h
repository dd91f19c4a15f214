#pragma once
// Qt's own texts (the standard buttons, the file, colour and input dialogs,
// a field's context menu) in the interface's language.

/// Debian's translation of Qt (qttranslations5-l10n) for a Portuguese
/// interface, Qt's English otherwise. Each call follows the language the
/// interface has then; false when Portuguese is asked for and no
/// translation is installed.
bool aplicarTraducaoQt();
