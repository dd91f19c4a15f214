#pragma once
// The welcome page's form: the header, the tab widget, the whole recent-cases
// tab and, for each of the other five tabs, an empty body frame that the page
// fills with its working pages. Every object carries its name, so the page,
// its style sheet and the tests find them by it.

#include <QtGlobal>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QWidget;

class Ui_frmWelcomeWorkstation {
public:
    QWidget* centralWidget = nullptr;
    QFrame* headerFrame = nullptr;
    QLabel* lblLogo = nullptr;
    QLabel* lblVersao = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tabRecentes = nullptr;
    QFrame* bodyFrame = nullptr;
    QFrame* contentFrame = nullptr;
    QListWidget* lstRecentes = nullptr;
    QFrame* sidePanel = nullptr;
    QLabel* lblImportTitle = nullptr;
    QPushButton* btnAbrirArquivo = nullptr;
    QLabel* lblArquivoTexto = nullptr;
    QPushButton* btnAbrirDicom = nullptr;
    QLabel* lblDicomTexto = nullptr;
    QCheckBox* chkAvancado = nullptr;
    QFrame* footerFrame = nullptr;
    QLabel* lblDatasetTitulo = nullptr;
    QLabel* lblDatasetPath = nullptr;
    QPushButton* btnFechar = nullptr;
    QWidget* tabPacientes = nullptr;
    QWidget* tabExemplosNova = nullptr;
    QWidget* tabCursosNova = nullptr;
    QWidget* tabCloudNova = nullptr;
    QWidget* tabPacsNova = nullptr;
    QFrame* shellBodyPacientes = nullptr;
    QFrame* shellBodyExemplos = nullptr;
    QFrame* shellBodyCursos = nullptr;
    QFrame* shellBodyCloud = nullptr;
    QFrame* shellBodyPacs = nullptr;

    void setupUi(QMainWindow* janela);
    /// The texts as the form carries them; several hold both languages
    /// ("Portuguese||English"), which the page's language step splits.
    void retranslateUi(QMainWindow* janela);

    /// The body frame of tab `indice` (`bodyFrame` for 0), null outside 0 to 5.
    QFrame* corpo(int indice) const;
};
