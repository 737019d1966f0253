import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  activity: {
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
  },
  messageActions: {
    copy: 'Copiar',
    scrollToBottom: 'Ir para o final',
  },
  session: {
    executeApprovedPlan: 'Executar o plano aprovado: {objective}',
  },
  composerControls: {
    message: 'Mensagem para o agente',
  },
  composer: {
    contentTooLong: 'Esta mensagem passa de {max} caracteres. Encurte-a para enviar.',
  },
};
