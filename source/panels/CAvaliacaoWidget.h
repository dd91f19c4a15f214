#pragma once
// The assessments and camera videos panel of the "Aval." tab.
// Created by the main window's form with its tab page as parent.

#include <QStringList>
#include <QWidget>

class CAvaliacaoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CAvaliacaoWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void carregarAvaliacoes() {}
    /// One line of the panel's log box.
    void adicionarLog(const QString& linha) { m_log << linha; }
    const QStringList& log() const { return m_log; }
    /// Empties the panel's log box.
    void limparLog() { m_log.clear(); }
    /// The selected assessment's id; 0 while the list of assessments is
    /// not built (none is selected).
    int avaliacaoSelecionada() const { return 0; }

signals:
    // The assessments list and its buttons, handled by the window. The list
    // is not built yet, so nothing emits them so far.
    /// An assessment chosen by its record id (-1: none).
    void signalSelecionaAvaliacaoId(int id);
    void signalEditarRelatorio();
    void signalRemoverAvaliacao();
    /// A command of the panel's menu for the window's dispatcher.
    void signalMenuController(QString comando, QString parametros);
    /// The camera videos of the assessment: `camera` true for the camera.
    void signalGerarVideos(bool camera);

private:
    QStringList m_log;
};
