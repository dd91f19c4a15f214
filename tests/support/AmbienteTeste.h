#pragma once
// Helpers every test program shares.
//
// The test main gives each test its own temporary HOME (so the base folder,
// INI files and logs are its own) and makes an unexpected Qt warning
// or critical message fail the running test. Declare expected messages with
// AvisoEsperado around the code that raises them.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace ozra::teste {

/// The temporary HOME of the running test.
QString pastaPessoal();

/// The temporary folder the process began with (TMPDIR, else /tmp), for
/// what a test program makes once and keeps for all its tests: each test's
/// own HOME, and a TMPDIR a test puts under it, go when the test ends.
QString pastaTemporariaDoProcesso();

/// A QApplication for this process (widgets need it), made on first use
/// with the offscreen platform unless QT_QPA_PLATFORM says otherwise.
QCoreApplication* aplicacao();

/// Ends the application as the program's end does: what was left for
/// deletion goes, the windows still open close, and the application object
/// is destroyed, which stops Qt's own threads (the thread pool's, the network
/// layer's bearer thread, through their cleanup routines). The test main
/// calls it before the statics' destructors run; a test that makes the
/// program's own application object calls it first, since a process holds
/// one at a time.
void encerrarAplicacao();

/// The running test's own folder for captured pictures under the build
/// folder, "capturas-teste/<grupo>/<test name>/", made when missing and
/// emptied first with `limpar`. Not under a random temporary folder: a "3d"
/// anywhere in a capture's path crops the picture by colour, so the test
/// name's "3d" is written "3-d". One folder per test, since ctest runs the
/// tests of one program side by side.
QString pastaCapturasTeste(const QString& grupo, bool limpar = false);

/// Reads a whole file as bytes; empty when missing.
QByteArray lerArquivo(const QString& caminho);
/// Writes bytes to a file, creating its folder; fails the test on error.
void gravarArquivo(const QString& caminho, const QByteArray& dados);

/// Whether a Qt message is an X error about a window of another program on
/// the same server (a test program passes it, counting it); an X error
/// about a window of this program is not.
bool erroXDeOutroPrograma(const QString& mensagem);
/// How many such messages this test program has passed.
int errosXDeOutrosProgramas();

/// While alive, Qt warnings whose text contains `trecho` do not fail the
/// test; `vezes()` counts them.
class AvisoEsperado {
public:
    explicit AvisoEsperado(const QString& trecho);
    ~AvisoEsperado();
    int vezes() const;

private:
    int m_indice;
};

}  // namespace ozra::teste
