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
  noProject: 'Nessun progetto',
  actions: {
    pin: 'Fissa',
    unpin: 'Rimuovi dai fissati',
    rename: 'Rinomina',
    delete: 'Elimina',
    editDetails: 'Modifica dettagli',
    removeFromProject: 'Rimuovi dal progetto',
    dragToReorder: 'Trascina o usa le frecce su e giù per riordinare',
    optionsFor: 'Opzioni di {name}',
  },
  pinning: {
    updating: 'Aggiornamento del fissaggio',
    updatingEllipsis: 'Aggiornamento del fissaggio…',
  },
  appMenu: {
    actionsFor: 'Azioni di {name}',
    pinsLoadError: 'Impossibile caricare le app fissate. Rimetti a fuoco la finestra per riprovare.',
    loadingPins: 'Caricamento delle app fissate',
    pinFailed: "Impossibile aggiornare il fissaggio dell'app. Riprova.",
    renamed: 'App rinominata',
  },
  automationToasts: {
    detailsUpdated: "Dettagli dell'automazione aggiornati",
    unavailable: "L'automazione selezionata non è più disponibile.",
    pinned: 'Automazione fissata',
    unpinned: 'Automazione rimossa dai fissati',
    notPinned: 'Automazione non fissata',
    notUnpinned: 'Automazione non rimossa dai fissati',
    tryAgain: 'Riprova.',
  },
};
