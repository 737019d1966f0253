import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';
import { chatTools } from './chatTools';

export const chat: Translation<typeof english> = {
  activity: {
    retryAvailableIn: 'Tente novamente em ~{wait}.',
    stoppedExternalEffects: 'Uma ação externa que já tinha começado ainda pode terminar.',
    indicator: {
      reconnecting: 'Reconectando…',
      preparing: 'Pensando…',
      working: 'Trabalhando…',
    },
    workingFor: 'Trabalhando há',
    reasoningActive: 'Pensando ...',
    reasonedFor: 'Pensou por',
    reasoning: 'Raciocínio',
    agentAction: '{count, plural, =1 {# ação do agente} other {# ações do agente}}',
    stoppedNote: 'Você interrompeu esta execução. A resposta parcial foi mantida.',
    continueFromHere: 'Continuar daqui',
    thinking: 'Pensando ...',
    actionStopped: 'Ação interrompida',
    awaitingApproval: 'Aguardando aprovação',
    actionFailedFile: 'Não foi possível concluir a ação em “{name}”.',
    actionFailedFiles: 'Não foi possível concluir a ação em {count, plural, one {# arquivo} other {# arquivos}}.',
    actionRunning: 'Executando ação',
    actionCompleted: 'Ação concluída',
    actionFailed: 'Não foi possível concluir a ação.',
    contactSupport: 'Fale com o suporte',
    reference: 'Referência',
    reviewAndRetry: 'Revise a solicitação e tente novamente.',
    retry: 'Tentar esta ação novamente',
    approvalRisk: 'Risco: {level}',
    riskLevels: {
      low: 'baixo',
      moderate: 'moderado',
      high: 'alto',
    },
  },
  messageActions: {
    copy: 'Copiar',
    scrollToBottom: 'Ir para o final',
  },
  session: {
    connectionLost: 'A comunicação com o servidor foi interrompida. O agente ainda pode estar em execução. Tente novamente para verificar o estado e reconectar.',
    modelServiceFailed: 'O serviço do modelo não conseguiu concluir a resposta. Tente mais tarde ou escolha outro modelo disponível.',
    runFailed: 'O agente parou antes de concluir o seu pedido. O serviço não indicou uma causa específica. Tente novamente; se voltar a acontecer, comunique o problema.',
    transcriptLoadFailed: 'Não foi possível carregar as mensagens desta conversa',
    retry: 'Tentar novamente',
    executeApprovedPlan: 'Executar o plano aprovado: {objective}',
  },
  composerControls: {
    message: 'Mensagem para o agente',
  },
  composer: {
    contentTooLong: 'Esta mensagem passa de {max} caracteres. Encurte-a para enviar.',
  },
  toolResponse: {
    enabled: 'Ativada',
    paused: 'Pausada',
    noItems: 'Nenhum item encontrado.',
    showing: 'Mostrando {shown} de {total}.',
    truncated: 'A resposta foi encurtada para exibição segura.',
    resourceStatus: {
      read: 'Lido',
      partial: 'Parcial',
      pending: 'Pendente',
      failed: 'Falhou',
    },
  },
  consequences: {
    changeData: 'Esta ação pode alterar dados do projeto e desencadear efeitos posteriores.',
    changeState: 'Esta ação altera de forma duradoura o estado do projeto exibido.',
    feedbackReport: 'Envia um relatório de feedback à equipe da Quarlent com o contexto deste chat. Não altera dados do projeto.',
    privateMemory: 'Somente seus chats futuros podem usar esta memória.',
    sharedMemory: 'Pessoas com acesso a este projeto podem usar esta memória compartilhada.',
    forgetMemory: 'A memória selecionada será esquecida e o contexto ativo invalidado.',
  },
  tools: chatTools,
};
