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
  changeProject: {
    trigger: 'Cambia progetto',
    search: 'Cerca progetti',
    loading: 'Caricamento progetti',
    error: 'Impossibile caricare i progetti.',
    noMatches: 'Nessun progetto corrispondente.',
    none: 'Nessun progetto disponibile.',
    current: 'Questa sessione appartiene già a questo progetto.',
  },
  hints: {
    waitForChange: 'Attendi la fine del cambio di progetto.',
    noProject: 'Questa sessione non appartiene a un progetto.',
  },
  sessionRow: {
    noProject: 'Nessun progetto',
    options: 'Opzioni per {name}',
    pin: 'Fissa',
    unpin: 'Sblocca',
    updatingPin: 'Aggiornamento fissaggio',
    updatingPinBusy: 'Aggiornamento fissaggio…',
    rename: 'Rinomina',
    removeFromProject: 'Rimuovi dal progetto',
    delete: 'Elimina',
  },
};
