import type { sidebar as english } from '../en/sidebar';
import type { Translation } from '../translation';

export const sidebar: Translation<typeof english> = {
  chrome: {
    openSidebar: 'Apri la barra laterale',
    closeSidebar: 'Chiudi la barra laterale',
    search: 'Cerca',
    back: 'Indietro',
    forward: 'Avanti',
  },
  resize: {
    label: 'Ridimensiona la barra laterale',
    openOrDrag: 'doppio clic per aprire o trascina per ridimensionare',
    drag: 'trascina per ridimensionare',
  },
  agentRun: {
    awaitingDecision: 'Azione richiesta',
    awaitingDecisionDescription: 'L\'agente attende la tua risposta o approvazione.',
    working: 'L\'agente sta lavorando',
    unseenResult: 'Nuovo risultato dell\'agente',
  },
  scheduled: '{count, plural, one {# attività pianificata associata} other {# attività pianificate associate}}',
};
