/*
 * Lays out the proportion form in code and wires its buttons and list to overridable slots. The
 * constructor does all the work; the widgets belong to the window through Qt's parent chain, and
 * closing is the one action implemented here.
 */
#include "analysis/CfrmProporcao.h"

#include "app/Traducao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the label, so callers keep a plain pointer. Object names are Latin-1 literals,
// while the caption may hold any text.
QLabel* novoRotulo(const QString& texto, const char* nome, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QPushButton* novoBotao(const QString& texto, const char* nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

CfrmProporcao::CfrmProporcao(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmProporcao"));
    setWindowTitle(textoIdioma(QString::fromUtf8("Proporção"), QStringLiteral("Proportion")));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* raiz = new QVBoxLayout(central);
    auto* grade = new QGridLayout();

    label_2 =
        novoRotulo(textoIdioma(QString::fromUtf8("Proporção:"), QStringLiteral("Proportion:")), "label_2", central);
    txtProp = new QLineEdit(central);
    txtProp->setObjectName(QStringLiteral("txtProp"));
    label_3 = novoRotulo(QStringLiteral("Janela:"), "label_3", central);
    cmbJanela = new QComboBox(central);
    cmbJanela->setObjectName(QStringLiteral("cmbJanela"));
    // These entries carry no data, so code that reads the choice has the position to go by: 0 all,
    // 1 3D, 2 MPR. The first caption changes with the language and is no key.
    cmbJanela->addItem(textoIdioma(QStringLiteral("Todas"), QStringLiteral("All")));
    cmbJanela->addItem(QStringLiteral("3D"));
    cmbJanela->addItem(QStringLiteral("MPR"));
    label_4 = novoRotulo(QStringLiteral("Lista:"), "label_4", central);
    cmbLista = new QComboBox(central);
    cmbLista->setObjectName(QStringLiteral("cmbLista"));
    grade->addWidget(label_2, 0, 0);
    grade->addWidget(txtProp, 0, 1);
    grade->addWidget(label_3, 1, 0);
    grade->addWidget(cmbJanela, 1, 1);
    grade->addWidget(label_4, 2, 0);
    grade->addWidget(cmbLista, 2, 1);
    raiz->addLayout(grade);
    raiz->addStretch(1);

    auto* botoes = new QHBoxLayout();
    btnNovo = novoBotao(textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")), "btnNovo", central);
    btnSalvar = novoBotao(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), "btnSalvar", central);
    btnCancelar = novoBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), "btnCancelar", central);
    for (QPushButton* b : {btnNovo, btnSalvar, btnCancelar}) botoes->addWidget(b);
    raiz->addLayout(botoes);
    // The window takes ownership of the central widget and, with it, of the controls created under
    // it.
    setCentralWidget(central);
    resize(210, 171);

    // The slots are looked up at each call, so an override acts.
    connect(btnSalvar, &QPushButton::pressed, this, [this] { salvar(); });
    // `pressed` fires as the mouse button goes down, before it is released.
    connect(btnCancelar, &QPushButton::pressed, this, [this] { cancelar(); });
    connect(btnNovo, &QPushButton::pressed, this, [this] { novo(); });
    // Passes the entry's text; when the list loses its selection the position is -1 and the text
    // is empty.
    connect(cmbLista, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { seleciona(cmbLista->itemText(i)); });
}

// No delete-on-close is set here, so the object lives on until its parent or its creator deletes
// it.
void CfrmProporcao::cancelar() {
    close();
}
