import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  activity: {
    indicator: {
      reconnecting: 'Riconnessione…',
      preparing: 'Sto pensando…',
      working: 'Al lavoro…',
    },
    workingFor: 'Al lavoro da',
    reasoningActive: 'Sto pensando ...',
    reasonedFor: 'Ha pensato per',
    reasoning: 'Ragionamento',
    agentAction: '{count, plural, =1 {# azione dell’agente} other {# azioni dell’agente}}',
    stoppedNote: 'Hai interrotto questa esecuzione. La risposta parziale è conservata.',
    continueFromHere: 'Continua da qui',
    thinking: 'Sto pensando ...',
  },
  messageActions: {
    copy: 'Copia',
    scrollToBottom: 'Vai in fondo',
  },
  session: {
    executeApprovedPlan: 'Esegui il piano approvato: {objective}',
  },
  composerControls: {
    message: "Messaggio per l'agente",
  },
  composer: {
    contentTooLong: 'Questo messaggio supera i {max} caratteri. Accorcialo per inviarlo.',
  },
};
