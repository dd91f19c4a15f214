#pragma once
// The chat panel that the main window places in its cloud tab
// ("verticalLayout_22"): the group chat of the cloud appointment the open
// exam belongs to. It has no chat of its own: a hidden background cloud
// window opens the appointment and its chat page is embedded here.
//
// Every `recheckChatMs` (2 s) it evaluates the sign-in, the open exam, its
// link and the account's access, and shows the login page, a message or the
// conversation. An evaluation that waits on the access request is never
// entered again by a tick (no nested event loops, no second request).

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class CfrmProcessosWorkstation;
class IConsultaEstudo;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

class CChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit CChatWidget(QWidget* parent = nullptr);
    ~CChatWidget() override;

    /// What the panel asks of the window, held by value.
    struct Callbacks {
        /// Opens the cloud workstation at the open study's appointment.
        std::function<void()> abrirAtendimento;
        /// The current study as the records see it (null when none is open).
        std::function<IConsultaEstudo*()> estudoAtual;
    };
    void definirCallbacks(Callbacks c) { m_callbacks = std::move(c); }
    const Callbacks& callbacks() const { return m_callbacks; }

    /// The evaluation; returns at once while one is running.
    void atualizarEstado();
    bool temWorkstation() const { return m_workstation != nullptr; }
    CfrmProcessosWorkstation* workstation() const { return m_workstation; }
    /// The appointment shown; empty when none.
    QString uidAtual() const { return m_uidAtual; }
    QWidget* paginaAtual() const;
    QWidget* paginaLogin() const { return m_paginaLogin; }
    QWidget* paginaMensagem() const { return m_paginaMensagem; }
    QWidget* paginaConversa() const { return m_paginaConversa; }
    QString textoMensagem() const;

private slots:
    void onTimerRecheckLogin();

private:
    void garantirWorkstation();
    bool verificarAcesso(const QString& uid);
    void abrirConversa(const QString& uid, int idClinica, int seqAtend, const QString& paciente, const QString& rotulo);
    void mostrarMensagem(const QString& texto);
    void sairConversa();

    Callbacks m_callbacks;
    QStackedWidget* m_paginas = nullptr;
    QWidget* m_paginaLogin = nullptr;
    QWidget* m_paginaMensagem = nullptr;
    QWidget* m_paginaConversa = nullptr;
    QLabel* m_mensagem = nullptr;
    QVBoxLayout* m_layoutConversa = nullptr;
    QTimer* m_timer = nullptr;
    CfrmProcessosWorkstation* m_workstation = nullptr;
    QPointer<QWidget> m_paginaChatEmbutida;
    bool m_chatEmbutido = false;
    QString m_uidAtual;
    bool m_estavaLogado = false;
    QString m_chaveAcesso;
    int m_respostaAcesso = -1;
    QElapsedTimer m_relogioAcesso;
    bool m_avaliando = false;
};
