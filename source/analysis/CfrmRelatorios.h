#pragma once
// The assessment editor window: the assessments (analysis records) of the
// data store, one of them loaded into the form.
//
// Not built yet: the window opens over the main window, keeps the store and
// the assessment it was given, and says that the editor is not available.
// Closing it destroys it.

#include <QMainWindow>

class CBuildPST;
class QLabel;

class CfrmRelatorios : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmRelatorios(QWidget* pai = nullptr);

    /// Loads the assessment list of `dados`.
    void prepararEdicao(CBuildPST* dados) { m_dados = dados; }
    /// Loads the assessment of that id into the form.
    void editarRelatorio(int id) { m_id = id; }

    CBuildPST* dados() const { return m_dados; }
    int relatorioEditado() const { return m_id; }
    QLabel* aviso() const { return m_aviso; }

private:
    CBuildPST* m_dados = nullptr;
    int m_id = -1;
    QLabel* m_aviso = nullptr;
};
