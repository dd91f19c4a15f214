#pragma once
// The time-outs and periods of the cloud workstation, in one place that the
// tests scale down. UI thread only.

struct TemposNuvem {
    int requisicaoMs = 20000;         ///< every sign-in, account and list request
    int tentativaFechamentoMs = 150;  ///< deferred close, between retries
    int maximoTentativasFechamento = 200;
    int repeticaoInicioMs = 150;  ///< start action while the start-up sign-in runs
    int fimMovimentoMs = 300;     ///< a move or resize ends this long after its last event
    int pollChatMs = 5000;
    int notificacoesMs = 60000;
    int reconexaoMs = 10000;
    int relogioGravacaoMs = 1000;
    int paginasBuscaUid = 10;          ///< server pages scanned per term when looking an appointment up
    int avatarMs = 8000;               ///< one avatar's download
    int envioChatMs = 20000;           ///< a chat text message's post
    int envioAnexoChatMs = 30000;      ///< a chat attachment's upload without progress
    int envioMidiaChatMs = 20000;      ///< a voice message's or a position's upload or post
    int esperaSolumbraMs = 20000;      ///< an applied position waits this long for the Solumbra view
    int abortoPollChatMs = 20000;      ///< a chat poll request is aborted after this
    int esperaTrocaPaginaMs = 400;     ///< the page buttons held after a previous/next step
    int recheckChatMs = 2000;          ///< the viewer's chat panel evaluates this often
    int novaConsultaAcessoMs = 30000;  ///< an access request without an answer is asked again after this
};

/// The times in force (the defaults until a test changes them).
TemposNuvem& temposNuvem();
