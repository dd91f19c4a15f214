#pragma once
// The single main window of the program.
//
// Construction (without showing): finds the splash screen among the top-level
// widgets by its object name "splash" and, while it is visible, swallows user
// input application-wide and reports "Loading %0%..." on it; builds its form
// (Ui_QUZ3dView, from QUZ3dView.ui: the top tool bar, the left tool column,
// one empty container per view pane, the right panel's tabs with the side
// panels, and the menus with every action); applies the interface language
// (traduzirTela), restores the stored geometry of window "principal" and
// hands itself to the settings object as its IEventListener. podeExecutar
// ends start-up.
//
// Controls are found by object name: the form record's members are named
// like the objects, and the translation table keys this window's rows by
// the bare object name ("actionSair", "TTbtnHome").

#include "mainwindow/IEventListener.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <memory>

class QSplashScreen;
class Ui_QUZ3dView;

class QUZ3dView : public QMainWindow, public IEventListener {
    Q_OBJECT
public:
    explicit QUZ3dView(QWidget* parent = nullptr);
    ~QUZ3dView() override;

    /// Last start-up step. Empty `arquivo`: the window is shown maximised.
    /// Returns 0 (the entry ends the program with exit code 0 otherwise).
    virtual int podeExecutar(QString arquivo);

    /// How podeExecutar treats a file, by its extension (case-insensitive).
    enum class TipoAbertura { Nenhum, PastaDoArquivo, Arquivo, Pacote };
    static TipoAbertura tipoAbertura(const QString& arquivo);

    void atualizarControles() override;
    void showMessage(const QString& msg, const QString& controle, const QString& parametro1) override;

    /// Tool-bar controls by their id (1-38), as atualizarControles uses them.
    QMap<int, QWidget*> controlesBarra;

    /// The form: one pointer per action, widget, layout and menu it made.
    /// It owns nothing (the widgets belong to the window) and lives as long
    /// as the window.
    std::unique_ptr<Ui_QUZ3dView> ui;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void montarInterface();
    void informarProgresso(int percentual);

    QPointer<QSplashScreen> m_splash;
};
