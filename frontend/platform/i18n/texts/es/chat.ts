import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  activity: {
    indicator: {
      reconnecting: 'Reconectando…',
      preparing: 'Pensando…',
      working: 'Trabajando…',
    },
    workingFor: 'Trabajando durante',
    reasoningActive: 'Pensando ...',
    reasonedFor: 'Pensó durante',
    reasoning: 'Razonamiento',
    agentAction: '{count, plural, =1 {# acción del agente} other {# acciones del agente}}',
    stoppedNote: 'Detuviste esta ejecución. Se conserva la respuesta parcial.',
    continueFromHere: 'Continuar desde aquí',
    thinking: 'Pensando ...',
  },
  messageActions: {
    copy: 'Copiar',
    scrollToBottom: 'Ir al final',
  },
  session: {
    executeApprovedPlan: 'Ejecutar el plan aprobado: {objective}',
  },
  composerControls: {
    message: 'Mensaje para el agente',
  },
  composer: {
    contentTooLong: 'Este mensaje supera los {max} caracteres. Acórtalo para enviarlo.',
  },
};
