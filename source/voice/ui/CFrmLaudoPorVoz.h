#pragma once
// The spoken-report window: at most one exists (laudoPorVozAtual). It views
// the spoken-report session of the main window, which lives on when the
// window closes. Dictation, playback and the report hand-over belong to the
// voice reporting that this version does not have yet: the window says so
// in the user's language and keeps the session as it is.

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>

class CLaudoPorVozSession;
class QLabel;

class CFrmLaudoPorVoz : public QMainWindow {
    Q_OBJECT
public:
    /// A window of its own (Qt::Window) over `parent`, deleted when closed.
    CFrmLaudoPorVoz(QWidget* parent, CLaudoPorVozSession* sessao);
    ~CFrmLaudoPorVoz() override;

    /// The session shown (null once it is gone).
    CLaudoPorVozSession* sessao() const;

signals:
    void gerarDocumentoRequested();
    void gerarRelatorioRequested();
    void atalhoCapturaAlterado(QKeySequence novoAtalho);

private:
    QPointer<CLaudoPorVozSession> m_sessao;
};

/// The single spoken-report window, or null.
CFrmLaudoPorVoz* laudoPorVozAtual();
/// When the window exists: shown normal, raised and activated; true. False
/// when there is none.
bool trazerLaudoPorVozParaFrente();
